// The wrapper that checks the texts a script hands CEGUI's own binding.
#include "script/BindingTexts.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <cstdio>
#include <cstring>
#include <string>

#include "render/GuiString.h"
#include "script/LuaBindingGuard.h"

namespace QGUI
{
namespace
{
// Puts in place of the string at idx its checked decoding in UTF-8: each
// byte the decoder refuses becomes U+FFFD, the rest stays as it is. valid is
// the length of its well-formed start.
void ReplaceMalformedText(lua_State* L, int idx, const char* text, size_t length, size_t valid)
{
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    size_t i = 0;
    for (;;)
    {
        luaL_addlstring(&buffer, text + i, valid);
        i += valid;
        if (i >= length)
            break;
        luaL_addlstring(&buffer, kReplacementUtf8, sizeof(kReplacementUtf8) - 1);
        ++i;
        valid = WellFormedUtf8Length(text + i, length - i);
    }
    luaL_pushresult(&buffer);
    lua_replace(L, idx);
}

// tolua lets nil through where a text is expected, and the library then
// builds its string from a null pointer. Nil is also what a script passes
// for "no object", so what each nil stands for is asked of the binding
// itself: the call is tried with false in place of that nil and the nils
// after it, which no type check but a flag's takes (a flag reads false as it
// reads nil). The types are checked in order before the call does anything,
// so the first refusal names what that place expects; a text there is
// refused in the binding's own words. True, with the error on top, for that
// refusal and for a try that failed otherwise; false when no nil stands for
// a text, with the results of a try that ran on top, counted in results (-1
// when none ran).
bool RefusedNilText(lua_State* L, int top, int& results)
{
    results = -1;
    for (int idx = 2; idx <= top; ++idx)
    {
        if (!lua_isnil(L, idx))
            continue;
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_pushcclosure(L, &GuardedCall, 1);
        for (int arg = 1; arg <= top; ++arg)
        {
            if (arg >= idx && lua_isnil(L, arg))
                lua_pushboolean(L, 0);
            else
                lua_pushvalue(L, arg);
        }
        if (lua_pcall(L, top, LUA_MULTRET, 0) == 0)
        {
            results = lua_gettop(L) - top;
            return false;
        }
        char tried[64];
        std::snprintf(tried, sizeof(tried), "argument #%d is 'boolean'; 'string' expected", idx);
        const char* message = lua_tostring(L, -1);
        const char* found = message ? std::strstr(message, tried) : nullptr;
        if (found)
        {
            std::string refusal(message, found);
            refusal += "argument #" + std::to_string(idx) + " is 'nil'; 'string' expected";
            refusal += found + std::strlen(tried);
            lua_pop(L, 1);
            lua_pushlstring(L, refusal.data(), refusal.size());
            return true;
        }
        // Any failure but the type check's may come from the call itself,
        // which then must not run again.
        if (!message || !std::strstr(message, "argument #") || !std::strstr(message, "' expected"))
            return true;
        lua_pop(L, 1);
    }
    return false;
}

// Checks the string arguments, then calls the function held as upvalue 1,
// guarded. A well-formed string is handed on as it is.
int CheckedTextsCall(lua_State* L)
{
    const int top = lua_gettop(L);
    bool nilArgument = false;
    for (int idx = 1; idx <= top; ++idx)
    {
        if (idx > 1 && lua_isnil(L, idx))
            nilArgument = true;
        if (lua_type(L, idx) != LUA_TSTRING)
            continue;
        size_t length = 0;
        const char* text = lua_tolstring(L, idx, &length);
        const size_t valid = WellFormedUtf8Length(text, length);
        if (valid != length)
            ReplaceMalformedText(L, idx, text, length, valid);
    }
    if (nilArgument)
    {
        int results = -1;
        if (RefusedNilText(L, top, results))
            return lua_error(L);
        if (results >= 0)
            return results;
    }
    return GuardedCall(L);
}

// Puts back the function a wrapper holds, for the field of the type table.
void Unwrap(lua_State* L, const char* type, const char* field)
{
    luaL_getmetatable(L, type);
    if (lua_istable(L, -1))
    {
        lua_getfield(L, -1, field);
        if (lua_tocfunction(L, -1) == &CheckedTextsCall && lua_getupvalue(L, -1, 1))
            lua_setfield(L, -3, field);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}
} // namespace

void CheckBindingTexts(lua_State* L)
{
    WrapBindingFunctions(L, {"CEGUI"}, &CheckedTextsCall, BindingEntries::Calls);
    Unwrap(L, "CEGUI::FileStream", "open");
}
} // namespace QGUI
