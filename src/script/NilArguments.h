// What a nil argument of CEGUI's own Lua binding stands for, read from the
// forms the binding declares. tolua lets nil through its text and object
// checks: a nil text reaches the GUI library as a null string and a nil for
// a reference or a value is dereferenced. Nil for an object pointer means
// "no object", and where an overload takes a pointer at that place nil
// selects it; where every form needs a text or an object there, nil is
// refused with the binding's own type error.
#pragma once

extern "C" {
#include <lua.h>
}

namespace QGUI
{
// Learns which C functions of the binding opened on L ("CEGUI") have the
// declared forms of StockBindingForms.inc, before they are wrapped. The
// functions are the library's, the same in every state: the first call
// learns them for all.
void LearnStockBindingForms(lua_State* L);

// For a call of the binding's function with a nil among its arguments: goes
// back normally when the call may go ahead as tolua would make it, or after
// putting in place of the nils the values that lead tolua to the form nil
// stands for (a typed null object, false); raises the binding's type error
// for the argument otherwise. Functions without declared forms, and calls
// that tolua itself refuses, go ahead untouched.
void ResolveNilArguments(lua_State* L, lua_CFunction function);
} // namespace QGUI
