// The checked tolua.cast. A cast goes through when it is sound:
// - nil, and a cast without a type name, answer as tolua's own cast does;
// - the type asked for is one the packages registered, not one of tolua's
//   own bookkeeping types;
// - the object is one tolua made (a userdata whose metatable is a
//   registered type);
// - for a class of a polymorphic family (script/ScriptClassTable.h), the
//   object belongs to that family and, when the module knows it is alive
//   (script/ScriptObjectLife.h), its real class is the class asked for or
//   derives from it; a destroyed window and event arguments kept after
//   their event are refused, and an object whose life the module does not
//   know is never read: it is cast by the names alone, as below;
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

#include "script/ScriptClassTable.h"
#include "script/ScriptObjectLife.h"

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

// What the checks found of a cast: whether it is refused, with what the
// object is in real, and whether the object may be read.
struct CastCheck
{
    bool refused = false;
    bool readable = false;
    char real[256] = {};
};

// The cast of the object of the family, held as source, to the class asked
// for. The object's real class decides when the object is known to be
// alive; otherwise only the names do, as for a class in no family.
void CheckInFamily(lua_State* L, const std::string& source, const ScriptClass& target, bool byName,
                   CastCheck& check)
{
    const ScriptClass* held = FindScriptClass(source);
    if (!held || std::strcmp(held->family, target.family) != 0)
    {
        check.refused = true;
        return;
    }
    const void* object = tolua_tousertype(L, 1, nullptr);
    if (!object)
        return;
    const char* gone = "";
    switch (LifeOf(L, 1, target.family, object, &gone))
    {
    case ObjectLife::Gone:
        std::snprintf(check.real, sizeof(check.real), "%s", gone);
        check.refused = true;
        return;
    case ObjectLife::Unknown:
        check.refused = !byName;
        return;
    case ObjectLife::Alive:
        check.readable = true;
        if (target.holds(object))
            return;
        std::snprintf(check.real, sizeof(check.real), "%s", RealScriptClass(*held, object).name);
        check.refused = true;
        return;
    }
}

// The cast of the value at 1 to type.
CastCheck Check(lua_State* L, const char* type)
{
    CastCheck check;
    if (lua_isnoneornil(L, 1))
        return check;
    const std::string source = ToluaTypeOf(L, 1);
    if (source.empty())
    {
        std::snprintf(check.real, sizeof(check.real), "%s", luaL_typename(L, 1));
        check.refused = true;
        return check;
    }
    std::snprintf(check.real, sizeof(check.real), "%s", source.c_str());
    const std::string from = PlainClassName(source);
    const std::string to = PlainClassName(type);
    const bool byName = from == to || HasBase(L, from, to);
    if (const ScriptClass* target = FindScriptClass(type))
        CheckInFamily(L, source, *target, byName, check);
    else
        check.refused = !byName;
    return check;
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
    bool readable = false;
    if (type)
    {
        if (IsInternal(PlainClassName(type)) || !IsRegisteredType(L, type))
            return luaL_error(L, "tolua.cast: unknown type '%s'", type);
        const CastCheck check = Check(L, type);
        if (check.refused)
            return luaL_error(L, "tolua.cast: cannot cast '%s' to '%s'", check.real, type);
        readable = check.readable;
    }
    lua_CFunction cast = lua_tocfunction(L, lua_upvalueindex(1));
    const int results = cast(L);
    if (readable && results == 1)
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
    FollowScriptMadeObjects(L);
}
} // namespace QGUI
