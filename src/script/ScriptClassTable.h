// The classes of the script packages that belong to a family of polymorphic
// classes: windows (the GUI library's and the module's), event arguments,
// list items, images, look dimensions, look components, render targets and
// event sets. The GUI library's binding and the module's packages register
// them with tolua; tolua itself only knows their names, so each class here
// comes with a test of an object's real class. A family of one class needs
// no test: a cast within it is a cast to the object's own type.
//
// Every object of a family has the family's root class at its start (tolua
// hands the same address on for every class of the family), so a pointer
// tolua holds for any class of the family is a pointer to the root.
#pragma once

#include <string>
#include <vector>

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

// The roots of the families, as the packages register them.
extern const char kWindowFamily[];
extern const char kEventArgsFamily[];
extern const char kListItemFamily[];
extern const char kImageFamily[];
extern const char kDimensionFamily[];
extern const char kLookComponentFamily[];
extern const char kRenderTargetFamily[];
extern const char kEventSetFamily[];

// The name without "const ".
std::string PlainClassName(const std::string& name);

// The entry of a registered name, "const " or not; null for a class in no
// family.
const ScriptClass* FindScriptClass(const std::string& name);

// The classes of the family, bases first.
std::vector<const ScriptClass*> ScriptClassesOf(const char* family);

// The most derived registered class of the family that the object is of.
const ScriptClass& RealScriptClass(const ScriptClass& member, const void* object);
} // namespace QGUI
