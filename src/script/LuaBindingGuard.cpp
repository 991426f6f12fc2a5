// The guard that keeps C++ exceptions out of the Lua interpreter: bound C
// functions are wrapped in a closure that turns an exception into a Lua
// error, packages are opened protected and guarded, and lua_pcall gets a C++
// backstop.
#include "script/LuaBindingGuard.h"

#include <cstring>
#include <exception>
#include <unordered_set>

#include <CEGUI/Exceptions.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "core/DispatchScope.h"
#include "script/CheckedCast.h"
#include "script/LuaScriptInternal.h"
#include "script/ScriptSupport.h"
#include "script/ScriptSystem.h"

using QGUI::ScriptSupport::ErrorText;

namespace QGUI
{
namespace
{
// Runs call and keeps what it returns in result; a C++ exception it throws
// is caught instead and its text kept in message. False when it threw.
template <class Call>
bool CatchCppException(Call call, int& result, char (&message)[512])
{
    try
    {
        result = call();
        return true;
    }
    catch (const CEGUI::Exception& e)
    {
        CopyText(message, sizeof(message), e.getMessage().c_str());
    }
    catch (const std::exception& e)
    {
        CopyText(message, sizeof(message), e.what());
    }
    catch (...)
    {
        CopyText(message, sizeof(message), "unknown C++ exception");
    }
    return false;
}

bool HasUpvalues(lua_State* L, int idx)
{
    if (!lua_getupvalue(L, idx, 1))
        return false;
    lua_pop(L, 1);
    return true;
}

// Of tolua's entries under dotted names, Calls takes only the constructors
// (".call").
bool IsTakenDotted(const char* key, BindingEntries entries)
{
    return key[0] != '.' || entries == BindingEntries::AllFunctions ||
           std::strcmp(key, ".call") == 0;
}

// A C function under a string key, metamethods aside.
bool IsWrappedFunction(const char* key, BindingEntries entries)
{
    return key && !(key[0] == '_' && key[1] == '_') && IsTakenDotted(key, entries);
}

// Nested tables: all of them when recurse is set, else the ".get" and
// ".set" tables; with Calls neither of those.
bool IsWalkedTable(const char* key, bool recurse, BindingEntries entries)
{
    if (key && !IsTakenDotted(key, entries))
        return false;
    return recurse || (key && (std::strcmp(key, ".get") == 0 || std::strcmp(key, ".set") == 0));
}

struct TableWalk
{
    lua_CFunction wrapper;
    BindingEntries entries;
    std::unordered_set<const void*> visited;
};

// Replaces the C functions of the table on top of the stack (closures, the
// functions already wrapped, are left as they are), and walks the nested
// tables IsWalkedTable names (each once).
int WrapTable(lua_State* L, bool recurse, TableWalk& walk)
{
    const int table = lua_gettop(L);
    if (!walk.visited.insert(lua_topointer(L, table)).second)
        return 0;
    int wrapped = 0;
    lua_pushnil(L);
    while (lua_next(L, table))
    {
        const int key = lua_gettop(L) - 1;
        const int value = key + 1;
        const char* name = lua_type(L, key) == LUA_TSTRING ? lua_tostring(L, key) : nullptr;
        if (lua_iscfunction(L, value))
        {
            if (IsWrappedFunction(name, walk.entries) && !HasUpvalues(L, value))
            {
                lua_pushvalue(L, key);
                lua_pushvalue(L, value);
                lua_pushcclosure(L, walk.wrapper, 1);
                lua_rawset(L, table); // an existing field: allowed during traversal
                ++wrapped;
            }
        }
        else if (lua_istable(L, value) && IsWalkedTable(name, recurse, walk.entries))
        {
            lua_pushvalue(L, value);
            wrapped += WrapTable(L, recurse, walk);
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    return wrapped;
}
} // namespace

int ProtectedLuaCall(lua_State* L, int nargs, int nresults, int errfunc)
{
    char message[512];
    int status = 0;
    if (CatchCppException([=] { return lua_pcall(L, nargs, nresults, errfunc); }, status, message))
        return status;
    CScriptSystem::LogError("C++ exception escaped a Lua call: %s\n", message);
    lua_pushstring(L, message);
    return LUA_ERRRUN;
}

bool OpenLuaPackage(lua_State* L, int (*open)(lua_State*))
{
    if (!L || !open)
        return false;
    const int top = lua_gettop(L);
    if (lua_cpcall(L, open, nullptr) != 0)
    {
        CScriptSystem::LogError("Error: %s\n", ErrorText(L, -1));
        lua_settop(L, top);
        return false;
    }
    GuardLuaBindings(L);
    return true;
}

int GuardedCall(lua_State* L)
{
    const lua_CFunction function = lua_tocfunction(L, lua_upvalueindex(1));
    char message[512];
    int results = 0;
    const auto call = [L, function] {
        const int n = function(L);
        // A script's request to empty the dead pool waited for the call
        // (say a fireEvent) to be through.
        CDispatchScope::CleanWaitingDeadPool();
        return n;
    };
    if (CatchCppException(call, results, message))
        return results;
    return luaL_error(L, "%s", message);
}

int WrapBindingFunctions(lua_State* L, std::initializer_list<const char*> modules,
                         lua_CFunction wrapper, BindingEntries entries)
{
    if (!L || !wrapper)
        return 0;
    const int top = lua_gettop(L);
    TableWalk walk{wrapper, entries, {}};
    int wrapped = 0;

    // The module tables, walked whole.
    for (const char* module : modules)
    {
        lua_pushstring(L, module);
        lua_rawget(L, LUA_GLOBALSINDEX);
        if (lua_istable(L, -1))
            wrapped += WrapTable(L, true, walk);
        lua_settop(L, top);
    }

    // The type tables of tolua: registry[name] = table with registry[table]
    // = name. Other registry tables (package.loaded, file handles) are left
    // alone.
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX))
    {
        if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1))
        {
            lua_pushvalue(L, -1);
            lua_rawget(L, LUA_REGISTRYINDEX);
            const bool isType = lua_type(L, -1) == LUA_TSTRING && lua_rawequal(L, -1, -3);
            lua_pop(L, 1);
            if (isType)
                wrapped += WrapTable(L, false, walk);
        }
        lua_pop(L, 1);
    }
    lua_settop(L, top);
    return wrapped;
}

int GuardLuaBindings(lua_State* L)
{
    if (!L)
        return 0;
    const int wrapped = WrapBindingFunctions(L, {"CEGUI", "QGUI", "SHELL"}, &GuardedCall,
                                             BindingEntries::AllFunctions);
    InstallCheckedCast(L);
    return wrapped;
}
} // namespace QGUI
