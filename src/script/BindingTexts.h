// Texts that scripts hand CEGUI's own Lua binding. The binding builds its
// strings with the library's UTF-8 decoding, which trusts its input: a
// sequence cut at the end is read past, a bad lead byte swallows the bytes
// after it and over-long forms pass. Its functions are wrapped so that each
// string argument is checked first and, when malformed, handed on as the
// module's checked decoding (render/GuiString.h) re-encoded. A nil argument
// is resolved first from the forms the binding declares
// (script/NilArguments.h).
#pragma once

struct lua_State;

namespace QGUI
{
// Wraps the functions and constructors of the binding opened last ("CEGUI"
// and the tolua types, but functions already wrapped); the wrapper also
// guards the call as GuardLuaBindings would. The binding's field setters
// take no UTF-8 text (the few text fields read their bytes one character
// each) and are left alone, and so is the file stream's open: its name goes
// to the file system as the bytes given.
void CheckBindingTexts(lua_State* L);
} // namespace QGUI
