// What the module knows of the life of an object a script holds. tolua keeps
// a script's userdata after the object behind it was freed (a list deletes
// its items, the GUI library frees an event's arguments), so an object may
// be read, to learn its real class, only when the module knows it is
// alive: a whole window, event arguments being delivered or made by the
// script, a list item a live list holds, an image the image manager holds,
// the renderer's target, a GUI context or its cursor, the system's
// singletons, and dimensions and look components the script made.
#pragma once

struct lua_State;

namespace QGUI
{
enum class ObjectLife
{
    // Known to be alive: the object may be read.
    Alive,
    // Known to be freed, or no longer the script's to read.
    Gone,
    // Neither: the object must not be read.
    Unknown
};

// The life of the object of the family (the registered name of its root
// class, script/ScriptClassTable.h) that the userdata at idx holds. For a
// gone object, gone names it for a script's error.
ObjectLife LifeOf(lua_State* L, int idx, const char* family, const void* object, const char** gone);

// Follows the objects scripts make through the binding's constructors (and
// the dimensions' clone) of the families whose objects no one but the
// script owns: event arguments, dimensions and look components. Once per
// state; later calls do nothing.
void FollowScriptMadeObjects(lua_State* L);
} // namespace QGUI
