// The wrapper that checks the texts a script hands CEGUI's own binding.
#include "script/BindingTexts.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "render/GuiString.h"
#include "script/LuaBindingGuard.h"
#include "script/NilArguments.h"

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

// Checks the string arguments and resolves the nil ones
// (script/NilArguments.h), then calls the function held as upvalue 1,
// guarded. A well-formed string is handed on as it is.
int CheckedTextsCall(lua_State* L)
{
    const int top = lua_gettop(L);
    bool nilArgument = false;
    for (int idx = 1; idx <= top; ++idx)
    {
        const int type = lua_type(L, idx);
        if (type != LUA_TSTRING)
        {
            nilArgument |= type == LUA_TNIL;
            continue;
        }
        size_t length = 0;
        const char* text = lua_tolstring(L, idx, &length);
        const size_t valid = WellFormedUtf8Length(text, length);
        if (valid != length)
            ReplaceMalformedText(L, idx, text, length, valid);
    }
    if (nilArgument)
        ResolveNilArguments(L, lua_tocfunction(L, lua_upvalueindex(1)));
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
    LearnStockBindingForms(L);
    WrapBindingFunctions(L, {"CEGUI"}, &CheckedTextsCall, BindingEntries::Calls);
    Unwrap(L, "CEGUI::FileStream", "open");
}
} // namespace QGUI
