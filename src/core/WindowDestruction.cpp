/*
 * Keeps a set of the windows whose destruction has started but not finished, fed by two global
 * event subscriptions, so that IsWindowWhole counts such a window as whole alongside the windows
 * the window manager reports alive. WatchWindowDestruction must run once the GUI system's
 * singletons exist and before the set is asked; calling it again empties the set and subscribes
 * the handlers once more.
 */
#include "core/WindowDestruction.h"

#include <set>

#include <CEGUI/GlobalEventSet.h>
#include <CEGUI/Window.h>
#include <CEGUI/WindowManager.h>

namespace QGUI
{
namespace
{
// The windows whose DestructionStarted has been fired and whose
// destroyWindow has not yet finished.
std::set<const CEGUI::Window*>& InDestruction()
{
    static std::set<const CEGUI::Window*> windows;
    return windows;
}

const CEGUI::Window* WindowOf(const CEGUI::EventArgs& args)
{
    // Arguments of another kind give null, which the start handler never inserts.
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return window ? window->window : nullptr;
}

bool OnDestructionStarted(const CEGUI::EventArgs& args)
{
    if (const CEGUI::Window* window = WindowOf(args))
        InDestruction().insert(window);
    return false;
}

bool OnWindowDestroyed(const CEGUI::EventArgs& args)
{
    // Erasing null or a window that was never inserted removes nothing.
    InDestruction().erase(WindowOf(args));
    return false;
}
} // namespace

void WatchWindowDestruction()
{
    // Clearing drops windows left in the set from an earlier watch.
    InDestruction().clear();
    CEGUI::GlobalEventSet& events = CEGUI::GlobalEventSet::getSingleton();
    events.subscribeEvent(
        CEGUI::Window::EventNamespace + "/" + CEGUI::Window::EventDestructionStarted,
        CEGUI::Event::Subscriber(&OnDestructionStarted));
    events.subscribeEvent(
        CEGUI::WindowManager::EventNamespace + "/" + CEGUI::WindowManager::EventWindowDestroyed,
        CEGUI::Event::Subscriber(&OnWindowDestroyed));
}

bool IsWindowWhole(const CEGUI::Window* window)
{
    const CEGUI::WindowManager* windows = CEGUI::WindowManager::getSingletonPtr();
    if (!window || !windows)
        return false;
    // The pointer is only compared here, never dereferenced.
    return windows->isAlive(window) || InDestruction().count(window) != 0;
}
} // namespace QGUI
