// Nil arguments of CEGUI's own binding, resolved from its declared forms.
#include "script/NilArguments.h"

#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

extern "C" {
#include <lauxlib.h>
}

#include <tolua++.h>

namespace QGUI
{
namespace
{
// One declared form of a function of the binding; the first row of each
// function names it (its Lua path and the name its type errors give), the
// rows after it without a path are its earlier forms, in the order tolua
// tries them. The places are described in scripts/stock_binding_forms.py.
struct StockBindingForm
{
    const char* path;
    const char* name;
    const char* places;
};

const StockBindingForm kStockBindingForms[] = {
#include "script/StockBindingForms.inc"
};

// One argument place of a form: kind is the table's letter in lower case.
struct Place
{
    char kind;
    bool optional;
    std::string type;
};

using Form = std::vector<Place>;

struct Declaration
{
    std::string error; // tolua's "#ferror in function '...'." for its type errors
    std::vector<Form> forms;
};

std::unordered_map<lua_CFunction, Declaration>& Declarations()
{
    static std::unordered_map<lua_CFunction, Declaration> declarations;
    return declarations;
}

Form ParseForm(const char* places)
{
    Form form;
    while (*places)
    {
        const char* end = std::strchr(places, '|');
        const size_t length = end ? static_cast<size_t>(end - places) : std::strlen(places);
        const char letter = places[0];
        const bool optional = letter >= 'A' && letter <= 'Z';
        form.push_back({static_cast<char>(optional ? letter - 'A' + 'a' : letter), optional,
                        std::string(places + 1, length - 1)});
        places += end ? length + 1 : length;
    }
    return form;
}

// The C function at the Lua path (fields read raw, from the globals), or
// null when there is none or it is already wrapped.
lua_CFunction FunctionAt(lua_State* L, const char* path)
{
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    for (;;)
    {
        const char* dot = std::strchr(path, '.');
        if (!lua_istable(L, -1))
        {
            lua_pop(L, 1);
            return nullptr;
        }
        lua_pushlstring(L, path, dot ? static_cast<size_t>(dot - path) : std::strlen(path));
        lua_rawget(L, -2);
        lua_remove(L, -2);
        if (!dot)
            break;
        path = dot + 1;
    }
    lua_CFunction function = lua_tocfunction(L, -1);
    if (function && lua_getupvalue(L, -1, 1))
    {
        lua_pop(L, 1);
        function = nullptr;
    }
    lua_pop(L, 1);
    return function;
}

// Whether the argument at idx passes the place's check, made by tolua's own
// check function. Strict: nil takes no text and no object the call needs (a
// reference or a value), which tolua lets through.
bool PlaceAccepts(lua_State* L, int idx, const Place& place, bool strict, tolua_Error* err)
{
    if (strict && (place.kind == 's' || place.kind == 'r') && lua_type(L, idx) == LUA_TNIL)
    {
        err->index = idx;
        err->array = 0;
        err->type = place.kind == 's' ? "string" : place.type.c_str();
        return false;
    }
    const int def = place.optional ? 1 : 0;
    switch (place.kind)
    {
    case 's':
        return tolua_isstring(L, idx, def, err);
    case 'p':
    case 'r':
        return tolua_isusertype(L, idx, place.type.c_str(), def, err);
    case 't':
        return tolua_isusertable(L, idx, place.type.c_str(), def, err);
    case 'n':
        return tolua_isnumber(L, idx, def, err);
    case 'b':
        return tolua_isboolean(L, idx, def, err);
    case 'd':
        return tolua_isuserdata(L, idx, def, err);
    case 'x':
        return tolua_isnoobj(L, idx, err);
    default: // not checked by the form
        return true;
    }
}

// Whether every argument passes its place, err filled for the first that
// does not.
bool FormAccepts(lua_State* L, const Form& form, bool strict, tolua_Error* err)
{
    for (size_t i = 0; i < form.size(); ++i)
        if (!PlaceAccepts(L, static_cast<int>(i) + 1, form[i], strict, err))
            return false;
    return true;
}

// The form the call runs: the first in tolua's order that takes the
// arguments; -1 for none.
int SelectedForm(lua_State* L, const Declaration& declaration, bool strict)
{
    tolua_Error err;
    for (size_t i = 0; i < declaration.forms.size(); ++i)
        if (FormAccepts(L, declaration.forms[i], strict, &err))
            return static_cast<int>(i);
    return -1;
}

// Puts in place of each nil the value the form's place reads as nil does
// and that no text place takes: a null object of the place's own type for a
// pointer, false for a flag, a null light userdata for a plain userdata.
void PutStandIns(lua_State* L, const Form& form)
{
    for (size_t i = 0; i < form.size(); ++i)
    {
        const int idx = static_cast<int>(i) + 1;
        if (lua_type(L, idx) != LUA_TNIL)
            continue;
        const Place& place = form[i];
        if (place.kind == 'p')
        {
            *static_cast<void**>(lua_newuserdata(L, sizeof(void*))) = nullptr;
            luaL_getmetatable(L, place.type.c_str());
            lua_setmetatable(L, -2);
        }
        else if (place.kind == 'b')
            lua_pushboolean(L, 0);
        else if (place.kind == 'd')
            lua_pushlightuserdata(L, nullptr);
        else
            continue;
        lua_replace(L, idx);
    }
}
} // namespace

void LearnStockBindingForms(lua_State* L)
{
    static bool learned = false;
    if (learned || !L)
        return;
    learned = true;
    const int top = lua_gettop(L);
    const StockBindingForm* const end = std::end(kStockBindingForms);
    for (const StockBindingForm* row = kStockBindingForms; row != end;)
    {
        const StockBindingForm* const first = row++;
        while (row != end && !row->path)
            ++row;
        const lua_CFunction function = FunctionAt(L, first->path);
        if (!function)
            continue;
        Declaration& declaration = Declarations()[function];
        declaration.error = std::string("#ferror in function '") + first->name + "'.";
        for (const StockBindingForm* form = first; form != row; ++form)
            declaration.forms.push_back(ParseForm(form->places));
    }
    lua_settop(L, top);
}

void ResolveNilArguments(lua_State* L, lua_CFunction function)
{
    const auto found = Declarations().find(function);
    if (found == Declarations().end())
        return;
    const Declaration& declaration = found->second;
    const int selected = SelectedForm(L, declaration, false);
    if (selected < 0)
        return; // tolua refuses the call itself, in its own words
    const int meant = SelectedForm(L, declaration, true);
    if (meant == selected)
        return;
    // tolua would run a form only because it lets a nil through a text or an
    // object place: the first such nil is the one refused.
    tolua_Error err;
    FormAccepts(L, declaration.forms[static_cast<size_t>(selected)], true, &err);
    if (meant >= 0)
    {
        PutStandIns(L, declaration.forms[static_cast<size_t>(meant)]);
        if (SelectedForm(L, declaration, false) == meant)
            return;
        lua_pushnil(L);
        lua_replace(L, err.index);
    }
    tolua_error(L, declaration.error.c_str(), &err);
}
} // namespace QGUI
