// The game-window registry and the main object's operations over it.
#include "core/WindowRegistry.h"

#include <CEGUI/Window.h>

#include <algorithm>

#include "core/QGUI.h"
#include "widgets/QXWindow.h"

namespace QGUI
{
namespace
{
// Erases every element equal to value; removes the key when its list is
// left empty.
template <class Map, class Key, class Value>
void EraseFromList(Map& map, const Key& key, const Value& value)
{
    // Only the list under key is searched, and a missing key leaves nothing to erase. Removing
    // every equal element undoes all duplicate pushes at once.
    auto it = map.find(key);
    if (it == map.end())
        return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
    if (list.empty())
        map.erase(it);
}

// Returns a pointer to the mapped list, or null for a missing key. Callers that change the maps
// while walking such a list copy it first.
template <class Map, class Key>
const typename Map::mapped_type* Find(const Map& map, const Key& key)
{
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}
} // namespace

// Every registered window goes into m_Live, which gates refresh; only QXWindow instances also go
// into m_Game, which refreshShownWindows walks. Null is ignored.
void CWindowRegistry::registerGameWindow(CEGUI::Window* window)
{
    if (!window)
        return;
    m_Live.insert(window);
    if (QXWindow* game = dynamic_cast<QXWindow*>(window))
        m_Game[window] = game;
}

void CWindowRegistry::unregisterGameWindow(CEGUI::Window* window)
{
    m_Live.erase(window);
    m_Game.erase(window);
    auto it = m_ByWindow.find(window);
    if (it == m_ByWindow.end())
        return;
    // The ids are copied because each unbindWindowFromObject call erases from this very list and
    // drops its key once it empties, which would leave a loop over it->second dangling.
    const std::vector<int> ids = it->second;
    for (int id : ids)
        unbindWindowFromObject(window, id);
}

bool CWindowRegistry::isGameWindowRegistered(CEGUI::Window* window) const
{
    return m_Live.count(window) > 0;
}

void CWindowRegistry::registerWindowByName(CEGUI::Window* window, const std::string& key)
{
    // Duplicates are not checked, so registering a window twice under one key lists it twice and
    // refreshWindowsByName refreshes it twice.
    if (window)
        m_ByName[key].push_back(window);
}

void CWindowRegistry::unregisterWindowByName(CEGUI::Window* window, const std::string& key)
{
    EraseFromList(m_ByName, key, window);
}

void CWindowRegistry::refreshWindowsByName(const std::string& key)
{
    if (const std::vector<CEGUI::Window*>* windows = Find(m_ByName, key))
        for (CEGUI::Window* w : *windows)
            refresh(w);
}

void CWindowRegistry::bindWindowToObject(CEGUI::Window* window, int objectId)
{
    if (!window)
        return;
    // Both directions are kept in step, which lets unregisterGameWindow find every binding of a
    // window without scanning all objects. Repeated binds push duplicates.
    m_ByObject[objectId].push_back(window);
    m_ByWindow[window].push_back(objectId);
}

void CWindowRegistry::unbindWindowFromObject(CEGUI::Window* window, int objectId)
{
    EraseFromList(m_ByWindow, window, objectId);
    EraseFromList(m_ByObject, objectId, window);
}

void CWindowRegistry::refreshObjectWindows(int objectId)
{
    if (const std::vector<CEGUI::Window*>* windows = Find(m_ByObject, objectId))
        for (CEGUI::Window* w : *windows)
            refresh(w);
}

void CWindowRegistry::rebindObjectWindows(int oldId, int newId)
{
    const std::vector<CEGUI::Window*>* windows = Find(m_ByObject, oldId);
    if (!windows)
        return;
    // The list is copied because unbinding erases from it, possibly dropping the oldId key, and
    // binding appends to it when oldId equals newId.
    const std::vector<CEGUI::Window*> moving = *windows;
    for (CEGUI::Window* w : moving)
    {
        unbindWindowFromObject(w, oldId);
        bindWindowToObject(w, newId);
        // This runs once per moved window, so windows already moved to newId are refreshed again
        // on each later step.
        refreshObjectWindows(newId);
    }
}

void CWindowRegistry::refreshShownWindows()
{
    for (int round = 0; round < RefreshRounds; ++round)
    {
        // Pending windows are gathered before any refresh, so refreshing does not change m_Game
        // while it is being walked. Later rounds catch windows left pending by this round, up to
        // RefreshRounds rounds.
        std::vector<CEGUI::Window*> pending;
        for (const auto& entry : m_Game)
            if (entry.second->isRefreshPending() && entry.second->isShownInContext())
                pending.push_back(entry.first);
        if (pending.empty())
            return;
        // A refresh may destroy windows later in the list.
        for (CEGUI::Window* w : pending)
        {
            // Looking each window up again skips any window that has left m_Game since the list
            // was built.
            auto it = m_Game.find(w);
            if (it != m_Game.end())
                it->second->refreshGameObjectNow();
        }
    }
}

const std::vector<CEGUI::Window*>* CWindowRegistry::windowsNamed(const std::string& key) const
{
    return Find(m_ByName, key);
}

const std::vector<CEGUI::Window*>* CWindowRegistry::windowsOfObject(int objectId) const
{
    return Find(m_ByObject, objectId);
}

const std::vector<int>* CWindowRegistry::objectsOfWindow(CEGUI::Window* window) const
{
    return Find(m_ByWindow, window);
}

void CWindowRegistry::refresh(CEGUI::Window* window) const
{
    // Windows missing from m_Live are skipped, so a name or object binding left for an
    // unregistered window leads to no call on it.
    if (!m_Live.count(window))
        return;
    // A game window is invalidated through its QXWindow type; any other window is invalidated
    // through the library's Window.
    if (QXWindow* game = dynamic_cast<QXWindow*>(window))
        game->invalidate();
    else
        window->invalidate();
}

// ---------------------------------------------------------------------------
// The main object's operations. Null key texts are ignored. Removals work
// after shut-down too, so windows destroyed late leave nothing behind.

void CQGUI::RegisterGameWindow(CEGUI::Window* window)
{
    // Before start and after shut-down, additions and refreshes do nothing and the query returns
    // false.
    if (!IsRunning())
        return;
    const CModuleCallScope scope;
    m_WindowRegistry.registerGameWindow(window);
}

void CQGUI::UnregisterGameWindow(CEGUI::Window* window)
{
    m_WindowRegistry.unregisterGameWindow(window);
}

bool CQGUI::IsGameWindowRegistered(CEGUI::Window* window)
{
    if (!IsRunning())
        return false;
    const CModuleCallScope scope;
    return m_WindowRegistry.isGameWindowRegistered(window);
}

void CQGUI::RefreshWindowsByName(const char* key)
{
    if (!IsRunning())
        return;
    const CModuleCallScope scope;
    if (key)
        m_WindowRegistry.refreshWindowsByName(key);
}

void CQGUI::RegisterWindowByName(CEGUI::Window* window, const char* key)
{
    if (!IsRunning())
        return;
    const CModuleCallScope scope;
    if (key)
        m_WindowRegistry.registerWindowByName(window, key);
}

void CQGUI::UnregisterWindowByName(CEGUI::Window* window, const char* key)
{
    if (key)
        m_WindowRegistry.unregisterWindowByName(window, key);
}

void CQGUI::BindWindowToObject(CEGUI::Window* window, int objectId)
{
    if (!IsRunning())
        return;
    const CModuleCallScope scope;
    m_WindowRegistry.bindWindowToObject(window, objectId);
}

void CQGUI::UnbindWindowFromObject(CEGUI::Window* window, int objectId)
{
    m_WindowRegistry.unbindWindowFromObject(window, objectId);
}

void CQGUI::RefreshObjectWindows(int objectId)
{
    if (!IsRunning())
        return;
    const CModuleCallScope scope;
    m_WindowRegistry.refreshObjectWindows(objectId);
}

void CQGUI::RebindObjectWindows(int oldId, int newId)
{
    if (!IsRunning())
        return;
    const CModuleCallScope scope;
    m_WindowRegistry.rebindObjectWindows(oldId, newId);
}
} // namespace QGUI
