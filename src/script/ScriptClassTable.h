// The classes of the script packages that belong to a family of polymorphic
// classes: windows (the GUI library's and the module's), event arguments,
// list items and tree items. The GUI library's binding and the module's
// packages register them with tolua; tolua itself only knows their names, so
// each class here comes with a test of an object's real class.
//
// Every object of a family has the family's root class at its start (tolua
// hands the same address on for every class of the family), so a pointer
// tolua holds for any class of the family is a pointer to the root.
#pragma once

#include <string>

namespace QGUI
{
struct ScriptClass
{
    // The name the packages register, without "const ".
    const char* name;
    // The registered name of the family's root class.
    const char* family;
    // Whether the object, a pointer to the family's root class, is of this
    // class or of a class derived from it.
    bool (*holds)(const void* object);
};

// The roots of the window and the event-argument families.
extern const char kWindowFamily[];
extern const char kEventArgsFamily[];

// The name without "const ".
std::string PlainClassName(const std::string& name);

// The entry of a registered name, "const " or not; null for a class in no
// family.
const ScriptClass* FindScriptClass(const std::string& name);

// The most derived registered class of the family that the object is of.
const ScriptClass& RealScriptClass(const ScriptClass& member, const void* object);
} // namespace QGUI
