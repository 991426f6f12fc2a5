// The guard that keeps C++ exceptions out of the Lua interpreter: protected
// calls with a C++ backstop, and bound C functions wrapped to raise Lua
// errors instead.
#pragma once

#include <initializer_list>

extern "C" {
#include <lua.h>
}

namespace QGUI
{
// lua_pcall with a C++ backstop: an exception that escapes the call (only
// possible through a C function that bypassed the guard) is logged and
// reported as an error with its message on the stack.
int ProtectedLuaCall(lua_State* L, int nargs, int nresults, int errfunc);

// Runs a binding package's opener protected, then guards the bound
// functions. False (and the error logged) when the opener fails.
bool OpenLuaPackage(lua_State* L, int (*open)(lua_State*));

// The guard's closure: calls the C function held as upvalue 1 (one without
// upvalues) with a C++ exception turned into a Lua error. Closures put
// around bound functions for another purpose, which the guard then leaves
// alone, end in it.
int GuardedCall(lua_State* L);

// Which C functions of the binding tables WrapBindingFunctions replaces:
// all of them (metamethods aside), or only those a script calls by name and
// the constructors (".call"), leaving out tolua's getters, setters,
// collectors and operators.
enum class BindingEntries
{
    AllFunctions,
    Calls
};

// Puts a closure of wrapper, holding the function as upvalue 1, in place of
// each C function without upvalues of the module tables named (walked
// whole) and of the tolua type tables (with their ".get" and ".set" tables).
// Returns the number of functions wrapped.
int WrapBindingFunctions(lua_State* L, std::initializer_list<const char*> modules,
                         lua_CFunction wrapper, BindingEntries entries);

// Wraps every C function of the tolua type tables and of the module tables
// "CEGUI", "QGUI" and "SHELL" in a closure that turns a C++ exception into a
// Lua error. Functions already wrapped are left alone. Returns the number of
// functions wrapped. tolua.cast is replaced by the checked one
// (script/CheckedCast.h).
int GuardLuaBindings(lua_State* L);
} // namespace QGUI
