// The life of the objects of the script families. Each family has its own
// rule; every rule compares pointers with objects the module or the GUI
// library holds alive, and never reads the object asked about.
#include "script/ScriptObjectLife.h"

#include <cstring>

#include <CEGUI/CEGUI.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "core/GuiContexts.h"
#include "core/WindowDestruction.h"
#include "script/DeliveredEventArgs.h"
#include "script/ScriptClassTable.h"

namespace QGUI
{
namespace
{
// The registry key of the table of userdata that a constructor made for
// a script: weak keys, so an entry goes with the script's last reference.
char kScriptMadeKey;

// The binding's entries that make a new object for the caller.
const char* const kMakers[] = {"new", "new_local", ".call", "clone"};

// The families whose objects scripts make and nothing else takes: an
// object is handed on by copy (look components, dimensions) or fired
// without being kept (event arguments).
const char* const kScriptMadeFamilies[] = {kEventArgsFamily, kDimensionFamily, kLookComponentFamily};

void PushScriptMade(lua_State* L)
{
    lua_pushlightuserdata(L, &kScriptMadeKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_newtable(L);
    lua_pushstring(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushlightuserdata(L, &kScriptMadeKey);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

bool IsScriptMade(lua_State* L, int idx)
{
    idx = idx < 0 ? lua_gettop(L) + idx + 1 : idx;
    PushScriptMade(L);
    lua_pushvalue(L, idx);
    lua_rawget(L, -2);
    const bool made = !lua_isnil(L, -1);
    lua_pop(L, 2);
    return made;
}

// Calls the maker held as upvalue 1 and records the object it answers.
int MakeForScript(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    if (lua_type(L, 1) == LUA_TUSERDATA)
    {
        PushScriptMade(L);
        lua_pushvalue(L, 1);
        lua_pushboolean(L, 1);
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
    return lua_gettop(L);
}

// Puts MakeForScript around the makers of the type table on top.
void FollowMakers(lua_State* L)
{
    for (const char* maker : kMakers)
    {
        lua_getfield(L, -1, maker);
        if (lua_isfunction(L, -1) && lua_tocfunction(L, -1) != &MakeForScript)
        {
            lua_pushcclosure(L, &MakeForScript, 1);
            lua_setfield(L, -2, maker);
        }
        else
            lua_pop(L, 1);
    }
}

bool IsScriptMadeFamily(const char* family)
{
    for (const char* made : kScriptMadeFamilies)
        if (std::strcmp(made, family) == 0)
            return true;
    return false;
}

ObjectLife KnownOrUnknown(bool alive)
{
    return alive ? ObjectLife::Alive : ObjectLife::Unknown;
}

// A list item is alive while a live list holds it; a list deletes the
// items it holds when it removes them or dies.
bool ListHolds(const CEGUI::ListboxItem* item)
{
    const CEGUI::WindowManager* windows = CEGUI::WindowManager::getSingletonPtr();
    if (!windows)
        return false;
    for (CEGUI::WindowManager::WindowIterator it = windows->getIterator(); !it.isAtEnd(); ++it)
    {
        const CEGUI::Window* window = it.getCurrentValue();
        if (const auto* list = dynamic_cast<const CEGUI::Listbox*>(window))
        {
            if (list->isListboxItemInList(item))
                return true;
        }
        else if (const auto* grid = dynamic_cast<const CEGUI::MultiColumnList*>(window))
        {
            if (grid->isListboxItemInList(item))
                return true;
        }
    }
    return false;
}

bool ImageManagerHolds(const CEGUI::Image* image)
{
    const CEGUI::ImageManager* images = CEGUI::ImageManager::getSingletonPtr();
    if (!images)
        return false;
    for (CEGUI::ImageManager::ImageIterator it = images->getIterator(); !it.isAtEnd(); ++it)
        if (it.getCurrentValue().first == image)
            return true;
    return false;
}

bool IsRenderersTarget(const CEGUI::RenderTarget* target)
{
    const CEGUI::System* system = CEGUI::System::getSingletonPtr();
    return system && system->getRenderer() && &system->getRenderer()->getDefaultRenderTarget() == target;
}

bool IsLiveEventSet(const CEGUI::EventSet* set)
{
    const CEGUI::System* system = CEGUI::System::getSingletonPtr();
    const CEGUI::WindowManager* windows = CEGUI::WindowManager::getSingletonPtr();
    const CEGUI::GlobalEventSet* global = CEGUI::GlobalEventSet::getSingletonPtr();
    return (system && set == system) || (windows && set == windows) || (global && set == global) ||
           CGuiContexts::IsContextOrCursor(set);
}
} // namespace

ObjectLife LifeOf(lua_State* L, int idx, const char* family, const void* object, const char** gone)
{
    if (std::strcmp(family, kWindowFamily) == 0)
    {
        *gone = "a destroyed window";
        // The element starts the window: the address is the window's, taken
        // without a down-cast, which would read the object's class.
        return IsWindowWhole(static_cast<const CEGUI::Window*>(object)) ? ObjectLife::Alive : ObjectLife::Gone;
    }
    if (std::strcmp(family, kEventArgsFamily) == 0)
    {
        // The GUI library frees an event's arguments once the event is
        // through; a script may still hold them.
        *gone = "event arguments kept after their event";
        return CDeliveredEventArgs::IsDelivered(object) || IsScriptMade(L, idx) ? ObjectLife::Alive
                                                                                 : ObjectLife::Gone;
    }
    if (std::strcmp(family, kListItemFamily) == 0)
        return KnownOrUnknown(ListHolds(static_cast<const CEGUI::ListboxItem*>(object)));
    if (std::strcmp(family, kImageFamily) == 0)
        return KnownOrUnknown(ImageManagerHolds(static_cast<const CEGUI::Image*>(object)));
    if (std::strcmp(family, kRenderTargetFamily) == 0)
        return KnownOrUnknown(IsRenderersTarget(static_cast<const CEGUI::RenderTarget*>(object)));
    if (std::strcmp(family, kEventSetFamily) == 0)
        return KnownOrUnknown(IsLiveEventSet(static_cast<const CEGUI::EventSet*>(object)));
    // Dimensions and look components: those the script made. Those a look or
    // another dimension owns go with their owner, which the module does not
    // follow.
    return KnownOrUnknown(IsScriptMadeFamily(family) && IsScriptMade(L, idx));
}

void FollowScriptMadeObjects(lua_State* L)
{
    for (const char* family : kScriptMadeFamilies)
    {
        for (const ScriptClass* c : ScriptClassesOf(family))
        {
            luaL_getmetatable(L, c->name);
            if (lua_istable(L, -1))
                FollowMakers(L);
            lua_pop(L, 1);
        }
    }
}
} // namespace QGUI
