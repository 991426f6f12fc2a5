// Drawing the GUI library's contexts. The library's own
// System::renderAllGUIContexts ends by emptying its dead pool, which frees
// windows that an event being delivered may still reach; the module's frame
// and the scripts' renderAllGUIContexts draw through here instead, and the
// pool is emptied as a script's cleanDeadPool empties it
// (core/DispatchScope.h). The library keeps its list of contexts to itself,
// so the contexts that scripts make and destroy are followed here.
#pragma once

namespace CEGUI
{
class EventSet;
class GUIContext;
class RenderTarget;
} // namespace CEGUI

namespace QGUI
{
class CGuiContexts
{
public:
    // The GUI system's createGUIContext, followed.
    static CEGUI::GUIContext& Create(CEGUI::RenderTarget& target);
    // The GUI system's destroyGUIContext, followed. The first context, the
    // one the interface's windows and input live in, stays, and no context
    // goes while the contexts are drawn: either throws
    // CEGUI::InvalidRequestException.
    static void Destroy(CEGUI::GUIContext& context);
    // Whether the event set is a live context of the GUI system (the first,
    // or one made and not destroyed) or such a context's mouse cursor. Only
    // pointers are compared.
    static bool IsContextOrCursor(const CEGUI::EventSet* set);
    // Draws every context in the order they were made, then empties the dead
    // pool at once, or once the outermost call ends.
    static void DrawAll();
};
} // namespace QGUI
