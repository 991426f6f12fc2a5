// The registered classes of the polymorphic families, each with its test.
// Within a family a class comes after its bases, so the last class an
// object passes is its most derived one.
#include "script/ScriptClassTable.h"

#include <cstring>
#include <unordered_map>

#include <CEGUI/CEGUI.h>
#include <CEGUI/RenderingWindow.h>
#include <CEGUI/TextureTarget.h>
#include <CEGUI/falagard/FrameComponent.h>
#include <CEGUI/falagard/ImageryComponent.h>
#include <CEGUI/falagard/TextComponent.h>

#include "richtext/GameMultiLine.h"
#include "widgets/GameChatBox.h"
#include "widgets/GameEditBox.h"
#include "widgets/ItemIcon.h"
#include "widgets/ListImageItem.h"
#include "widgets/QXWindow.h"

namespace QGUI
{
// Each family is named by its root class. Rows carry one of these texts, and ScriptClassesOf and
// RealScriptClass match them by content. The window family is rooted at CEGUI::Element.
const char kWindowFamily[] = "CEGUI::Element";
const char kEventArgsFamily[] = "CEGUI::EventArgs";
const char kListItemFamily[] = "CEGUI::ListboxItem";
const char kImageFamily[] = "CEGUI::Image";
const char kDimensionFamily[] = "CEGUI::BaseDim";
const char kLookComponentFamily[] = "CEGUI::FalagardComponentBase";
const char kRenderTargetFamily[] = "CEGUI::RenderTarget";
const char kEventSetFamily[] = "CEGUI::EventSet";

namespace
{
// Precondition: object must be a Root pointer converted to void*, such as the EventSet subobject
// for that family, because it is cast back to Root before the dynamic_cast. Any other pointer
// makes the test undefined.
template <class Root, class Class>
bool Holds(const void* object)
{
    return dynamic_cast<const Class*>(static_cast<const Root*>(object)) != nullptr;
}

// A class registered under its own C++ name.
#define QGUI_SCRIPT_CLASS(Root, Class) {#Class, #Root, &Holds<Root, Class>}

// Order is the rule here. Within a family, each class comes after all of its bases, because
// RealScriptClass keeps the last row that passes. For example, a CEGUI::Thumb passes Element,
// NamedElement, Window, ButtonBase, PushButton and Thumb, so Thumb is chosen. The GUISheet row
// tests for DefaultWindow, so the name "CEGUI::DefaultWindow" itself is not found by
// FindScriptClass.
const ScriptClass kClasses[] = {
    // Windows. The binding knows CEGUI::DefaultWindow by the older name.
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::Element),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::NamedElement),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::Window),
    {"CEGUI::GUISheet", kWindowFamily, &Holds<CEGUI::Element, CEGUI::DefaultWindow>},
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::ButtonBase),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::PushButton),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::Thumb),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::ToggleButton),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::RadioButton),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::TabButton),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::TabControl),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::Titlebar),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::FrameWindow),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::Tooltip),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::DragContainer),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::Scrollbar),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::ScrolledContainer),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::ScrollablePane),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::Slider),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::Spinner),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::ProgressBar),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::Editbox),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::MultiLineEditbox),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::Combobox),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::Listbox),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::ComboDropList),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::ListHeaderSegment),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::ListHeader),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::MultiColumnList),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::ItemEntry),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::MenuItem),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::ItemListBase),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::MenuBase),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::Menubar),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::PopupMenu),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::ScrolledItemListBase),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::ItemListbox),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::GroupBox),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::Tree),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::LayoutContainer),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::SequentialLayoutContainer),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::HorizontalLayoutContainer),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::VerticalLayoutContainer),
    QGUI_SCRIPT_CLASS(CEGUI::Element, CEGUI::GridLayoutContainer),
    QGUI_SCRIPT_CLASS(CEGUI::Element, QGUI::QXWindow),
    QGUI_SCRIPT_CLASS(CEGUI::Element, QGUI::CItemIcon),
    QGUI_SCRIPT_CLASS(CEGUI::Element, QGUI::CGameEditBox),
    QGUI_SCRIPT_CLASS(CEGUI::Element, QGUI::CGameChatBox),
    QGUI_SCRIPT_CLASS(CEGUI::Element, QGUI::CGameMultiLine),

    // Event arguments.
    QGUI_SCRIPT_CLASS(CEGUI::EventArgs, CEGUI::EventArgs),
    QGUI_SCRIPT_CLASS(CEGUI::EventArgs, CEGUI::ElementEventArgs),
    QGUI_SCRIPT_CLASS(CEGUI::EventArgs, CEGUI::NamedElementEventArgs),
    QGUI_SCRIPT_CLASS(CEGUI::EventArgs, CEGUI::MouseCursorEventArgs),
    QGUI_SCRIPT_CLASS(CEGUI::EventArgs, CEGUI::GUIContextEventArgs),
    QGUI_SCRIPT_CLASS(CEGUI::EventArgs, CEGUI::RenderTargetEventArgs),
    QGUI_SCRIPT_CLASS(CEGUI::EventArgs, CEGUI::RenderQueueEventArgs),
    QGUI_SCRIPT_CLASS(CEGUI::EventArgs, CEGUI::AnimationEventArgs),
    QGUI_SCRIPT_CLASS(CEGUI::EventArgs, CEGUI::WindowEventArgs),
    QGUI_SCRIPT_CLASS(CEGUI::EventArgs, CEGUI::ActivationEventArgs),
    QGUI_SCRIPT_CLASS(CEGUI::EventArgs, CEGUI::HeaderSequenceEventArgs),
    QGUI_SCRIPT_CLASS(CEGUI::EventArgs, CEGUI::MouseEventArgs),
    QGUI_SCRIPT_CLASS(CEGUI::EventArgs, CEGUI::KeyEventArgs),
    QGUI_SCRIPT_CLASS(CEGUI::EventArgs, CEGUI::DragDropEventArgs),
    QGUI_SCRIPT_CLASS(CEGUI::EventArgs, CEGUI::TreeEventArgs),
    QGUI_SCRIPT_CLASS(CEGUI::EventArgs, CEGUI::RegexMatchStateEventArgs),

    // List items.
    QGUI_SCRIPT_CLASS(CEGUI::ListboxItem, CEGUI::ListboxItem),
    QGUI_SCRIPT_CLASS(CEGUI::ListboxItem, CEGUI::ListboxTextItem),
    QGUI_SCRIPT_CLASS(CEGUI::ListboxItem, CEGUI::ListboxImageItem),

    // Images.
    QGUI_SCRIPT_CLASS(CEGUI::Image, CEGUI::Image),
    QGUI_SCRIPT_CLASS(CEGUI::Image, CEGUI::BasicImage),

    // Dimensions of looks.
    QGUI_SCRIPT_CLASS(CEGUI::BaseDim, CEGUI::BaseDim),
    QGUI_SCRIPT_CLASS(CEGUI::BaseDim, CEGUI::OperatorDim),
    QGUI_SCRIPT_CLASS(CEGUI::BaseDim, CEGUI::AbsoluteDim),
    QGUI_SCRIPT_CLASS(CEGUI::BaseDim, CEGUI::ImageDimBase),
    QGUI_SCRIPT_CLASS(CEGUI::BaseDim, CEGUI::ImageDim),
    QGUI_SCRIPT_CLASS(CEGUI::BaseDim, CEGUI::ImagePropertyDim),
    QGUI_SCRIPT_CLASS(CEGUI::BaseDim, CEGUI::WidgetDim),
    QGUI_SCRIPT_CLASS(CEGUI::BaseDim, CEGUI::UnifiedDim),
    QGUI_SCRIPT_CLASS(CEGUI::BaseDim, CEGUI::FontDim),
    QGUI_SCRIPT_CLASS(CEGUI::BaseDim, CEGUI::PropertyDim),

    // Components of looks.
    QGUI_SCRIPT_CLASS(CEGUI::FalagardComponentBase, CEGUI::FalagardComponentBase),
    QGUI_SCRIPT_CLASS(CEGUI::FalagardComponentBase, CEGUI::FrameComponent),
    QGUI_SCRIPT_CLASS(CEGUI::FalagardComponentBase, CEGUI::ImageryComponent),
    QGUI_SCRIPT_CLASS(CEGUI::FalagardComponentBase, CEGUI::TextComponent),

    // Render targets.
    QGUI_SCRIPT_CLASS(CEGUI::RenderTarget, CEGUI::RenderTarget),
    QGUI_SCRIPT_CLASS(CEGUI::RenderTarget, CEGUI::TextureTarget),

    // Event sets. The binding registers windows apart (they are elements
    // first) and these with the event set first.
    QGUI_SCRIPT_CLASS(CEGUI::EventSet, CEGUI::EventSet),
    QGUI_SCRIPT_CLASS(CEGUI::EventSet, CEGUI::GlobalEventSet),
    QGUI_SCRIPT_CLASS(CEGUI::EventSet, CEGUI::MouseCursor),
    QGUI_SCRIPT_CLASS(CEGUI::EventSet, CEGUI::System),
    QGUI_SCRIPT_CLASS(CEGUI::EventSet, CEGUI::WindowManager),
    QGUI_SCRIPT_CLASS(CEGUI::EventSet, CEGUI::RenderingSurface),
    QGUI_SCRIPT_CLASS(CEGUI::EventSet, CEGUI::GUIContext),
    QGUI_SCRIPT_CLASS(CEGUI::EventSet, CEGUI::RenderingWindow),
};

#undef QGUI_SCRIPT_CLASS
} // namespace

// Strips one leading "const " only: "const CEGUI::Window" gives "CEGUI::Window". "constant" and
// names shorter than six characters come back unchanged.
std::string PlainClassName(const std::string& name)
{
    return name.compare(0, 6, "const ") == 0 ? name.substr(6) : name;
}

// The index is built once, on the first call, from the row names. On a duplicate name, emplace
// keeps the first row. The const prefix is stripped before the lookup, and an unregistered name
// answers null.
const ScriptClass* FindScriptClass(const std::string& name)
{
    static const std::unordered_map<std::string, const ScriptClass*> byName = [] {
        std::unordered_map<std::string, const ScriptClass*> map;
        for (const ScriptClass& c : kClasses)
            map.emplace(c.name, &c);
        return map;
    }();
    const auto found = byName.find(PlainClassName(name));
    return found == byName.end() ? nullptr : found->second;
}

// Answers the family's rows in table order, so bases come before derived classes. An unknown
// family gives an empty list.
std::vector<const ScriptClass*> ScriptClassesOf(const char* family)
{
    std::vector<const ScriptClass*> classes;
    for (const ScriptClass& c : kClasses)
        if (std::strcmp(c.family, family) == 0)
            classes.push_back(&c);
    return classes;
}

// object must point at the family's root, as Holds requires. Every row of member's family is
// tested, not just those after member. The loop never stops early, because the most derived match
// is the last. If no row passes, member itself is answered.
const ScriptClass& RealScriptClass(const ScriptClass& member, const void* object)
{
    const ScriptClass* real = &member;
    for (const ScriptClass& c : kClasses)
        if (std::strcmp(c.family, member.family) == 0 && c.holds(object))
            real = &c;
    return *real;
}
} // namespace QGUI
