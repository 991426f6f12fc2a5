// The checked tolua.cast. A cast goes through when it is sound:
// - nil, and a cast without a type name, answer as tolua's own cast does;
// - the type asked for is one the packages registered, not one of tolua's
//   own bookkeeping types;
// - the object is one tolua made (a userdata whose metatable is a
//   registered type);
// - for a class of a polymorphic family (script/ScriptClassTable.h), the
//   object belongs to that family and its real class is the class asked for
//   or derives from it; a window must also be whole (core/WindowDestruction.h),
//   and event arguments still delivered or made by the script;
// - for any other class, the class asked for is the object's type or a base
//   of it: a down-cast that cannot be checked is refused.
//
// The metatable tolua keeps for an object is not its class: tolua retypes a
// userdata on each cast and keeps a more derived type when the same address
// is pushed again for another object. It only tells which family the object
// belongs to; the class itself comes from the object.
#include "script/CheckedCast.h"

#include <cstdio>
#include <cstring>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}
#include <tolua++.h>

#include "core/WindowDestruction.h"
#include "script/DeliveredEventArgs.h"
#include "script/MainPackageAdapters.h"
#include "script/ScriptClassTable.h"

namespace QGUI
{
namespace
{
// tolua's own types ("tolua_commonclass" and the like) are not the
// packages'.
bool IsInternal(const std::string& plain)
{
    return plain.compare(0, 6, "tolua_") == 0;
}

// Whether the name is a type registered with tolua on the state: tolua keeps
// registry[name] = metatable and registry[metatable] = name.
bool IsRegisteredType(lua_State* L, const char* name)
{
    lua_getfield(L, LUA_REGISTRYINDEX, name);
    bool registered = false;
    if (lua_istable(L, -1))
    {
        lua_rawget(L, LUA_REGISTRYINDEX);
        registered = lua_type(L, -1) == LUA_TSTRING && std::strcmp(lua_tostring(L, -1), name) == 0;
    }
    lua_pop(L, 1);
    return registered;
}

// The registered type of the value at idx; empty when tolua did not make it.
std::string ToluaTypeOf(lua_State* L, int idx)
{
    std::string type;
    if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx))
        return type;
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_type(L, -1) == LUA_TSTRING)
        type = lua_tostring(L, -1);
    lua_pop(L, 1);
    if (!type.empty() && !IsRegisteredType(L, type.c_str()))
        type.clear();
    return type;
}

// Whether tolua knows base as a base class of type (both without "const ").
bool HasBase(lua_State* L, const std::string& type, const std::string& base)
{
    const int top = lua_gettop(L);
    lua_getfield(L, LUA_REGISTRYINDEX, "tolua_super");
    bool found = false;
    if (lua_istable(L, -1))
    {
        lua_getfield(L, LUA_REGISTRYINDEX, type.c_str());
        lua_rawget(L, -2);
        if (lua_istable(L, -1))
        {
            lua_getfield(L, -1, base.c_str());
            found = lua_toboolean(L, -1) != 0;
        }
    }
    lua_settop(L, top);
    return found;
}

// Whether the cast of the object of the family, held as source, to the
// class asked for is refused; if so, what the object is goes into real.
bool RefusedInFamily(lua_State* L, const std::string& source, const ScriptClass& target,
                     char (&real)[256])
{
    const ScriptClass* held = FindScriptClass(source);
    if (!held || std::strcmp(held->family, target.family) != 0)
        return true;
    const void* object = tolua_tousertype(L, 1, nullptr);
    if (!object)
        return false;
    // A window the script kept after it was destroyed is not read.
    const bool window = std::strcmp(target.family, kWindowFamily) == 0;
    if (window && !IsWindowWhole(static_cast<const CEGUI::Window*>(object)))
    {
        std::snprintf(real, sizeof(real), "a destroyed window");
        return true;
    }
    // Arguments a script kept after their event are gone, unless the
    // script made them itself.
    if (std::strcmp(target.family, kEventArgsFamily) == 0 &&
        !CDeliveredEventArgs::IsDelivered(object) && !MainPackageAdapters::IsScriptOwned(L, object))
    {
        std::snprintf(real, sizeof(real), "event arguments kept after their event");
        return true;
    }
    if (target.holds(object))
        return false;
    std::snprintf(real, sizeof(real), "%s", RealScriptClass(*held, object).name);
    return true;
}

// Whether the cast of the value at 1 to type is refused; if so, what the
// object is goes into real.
bool Refused(lua_State* L, const char* type, char (&real)[256])
{
    if (lua_isnoneornil(L, 1))
        return false;
    const std::string source = ToluaTypeOf(L, 1);
    if (source.empty())
    {
        std::snprintf(real, sizeof(real), "%s", luaL_typename(L, 1));
        return true;
    }
    std::snprintf(real, sizeof(real), "%s", source.c_str());
    if (const ScriptClass* target = FindScriptClass(type))
        return RefusedInFamily(L, source, *target, real);
    const std::string from = PlainClassName(source);
    const std::string to = PlainClassName(type);
    return !(from == to || HasBase(L, from, to));
}

// tolua keeps the userdata's type when the class asked for is a base of it,
// and that type may be left from an earlier object at the same address. A
// type the object is not of gives way to the class asked for.
void DropStaleType(lua_State* L, const char* type)
{
    const std::string held = ToluaTypeOf(L, -1);
    const ScriptClass* heldClass = held.empty() ? nullptr : FindScriptClass(held);
    const void* object = heldClass ? tolua_tousertype(L, -1, nullptr) : nullptr;
    if (!object || heldClass->holds(object))
        return;
    luaL_getmetatable(L, type);
    lua_setmetatable(L, -2);
}

int CheckedCast(lua_State* L)
{
    const char* type = lua_isnoneornil(L, 2) ? nullptr : lua_tostring(L, 2);
    if (type)
    {
        if (IsInternal(PlainClassName(type)) || !IsRegisteredType(L, type))
            return luaL_error(L, "tolua.cast: unknown type '%s'", type);
        char real[256];
        if (Refused(L, type, real))
            return luaL_error(L, "tolua.cast: cannot cast '%s' to '%s'", real, type);
    }
    lua_CFunction cast = lua_tocfunction(L, lua_upvalueindex(1));
    const int results = cast(L);
    if (type && results == 1 && FindScriptClass(type))
        DropStaleType(L, type);
    return results;
}
} // namespace

void InstallCheckedCast(lua_State* L)
{
    lua_pushstring(L, "tolua");
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_istable(L, -1))
    {
        lua_pushstring(L, "cast");
        lua_rawget(L, -2);
        if (lua_iscfunction(L, -1) && lua_tocfunction(L, -1) != &CheckedCast)
        {
            lua_pushcclosure(L, &CheckedCast, 1);
            lua_pushstring(L, "cast");
            lua_insert(L, -2);
            lua_rawset(L, -3);
        }
        else
            lua_pop(L, 1);
    }
    lua_pop(L, 1);
}
} // namespace QGUI
