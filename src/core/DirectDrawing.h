// The module draws every window directly: its renderer makes no texture
// targets. A look or a layout may still ask, through "AutoRenderingSurface",
// for a window to be drawn onto a rendering surface of its own (every stock
// FrameWindow look does), which the GUI library would answer with an error
// line for each such window. Here such a request is taken as met by drawing
// the window directly, told once per window type at the informative level.
#pragma once

namespace CEGUI
{
class Window;
}

namespace QGUI
{
// The window's "AutoRenderingSurface" requests are answered as above from
// now on.
void DrawDirectly(CEGUI::Window& window);
// Does so for every window made from now on, before its look applies its
// properties.
void SubscribeDirectDrawing();
} // namespace QGUI
