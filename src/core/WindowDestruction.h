// The windows the GUI library is destroying. The library takes a window out
// of its live windows before it tells the window's DestructionStarted
// handlers, yet the window stays whole until its destruction is through and
// after that sits in the dead pool until the pool empties. A window counts as
// whole from its DestructionStarted until destroyWindow has put it in the
// dead pool (the manager's WindowDestroyed event); once destroyWindow has
// returned it no longer does.
#pragma once

namespace CEGUI
{
class Window;
}

namespace QGUI
{
// Follows the windows' destruction through the global event set; called
// once the GUI system exists, at each start.
void WatchWindowDestruction();

// Whether the window is alive or its destruction is under way: a window the
// scripts may still read.
bool IsWindowWhole(const CEGUI::Window* window);
} // namespace QGUI
