// Mouse input walking up the window tree, and which windows stop it.
#include "widgets/MouseWalk.h"

#include <CEGUI/CoordConverter.h>
#include <CEGUI/GUIContext.h>
#include <CEGUI/GlobalEventSet.h>
#include <CEGUI/InputEvent.h>
#include <CEGUI/Window.h>
#include <CEGUI/widgets/ButtonBase.h>
#include <CEGUI/widgets/ComboDropList.h>
#include <CEGUI/widgets/DragContainer.h>
#include <CEGUI/widgets/Editbox.h>
#include <CEGUI/widgets/FrameWindow.h>
#include <CEGUI/widgets/ItemEntry.h>
#include <CEGUI/widgets/ListHeaderSegment.h>
#include <CEGUI/widgets/Listbox.h>
#include <CEGUI/widgets/MenuItem.h>
#include <CEGUI/widgets/MultiColumnList.h>
#include <CEGUI/widgets/MultiLineEditbox.h>
#include <CEGUI/widgets/PopupMenu.h>
#include <CEGUI/widgets/ScrollablePane.h>
#include <CEGUI/widgets/Scrollbar.h>
#include <CEGUI/widgets/ScrolledItemListBase.h>
#include <CEGUI/widgets/Slider.h>
#include <CEGUI/widgets/TabButton.h>
#include <CEGUI/widgets/Titlebar.h>
#include <CEGUI/widgets/Tree.h>

#include <algorithm>
#include <array>
#include <unordered_map>

namespace QGUI
{
namespace
{
template <class T>
bool Is(const CEGUI::Window& window)
{
    return dynamic_cast<const T*>(&window) != nullptr;
}

// A frame window starts sizing on a left press on its sizing border when
// sizing is on (which says false while its frame is off) and it is active
// (it must take the capture).
bool StartsSizing(const CEGUI::FrameWindow& frame, const CEGUI::Vector2f& screen)
{
    if (!frame.isSizingEnabled() || !frame.isActive())
        return false;
    const CEGUI::Vector2f p = CEGUI::CoordConverter::screenToWindow(frame, screen);
    const CEGUI::Sizef size = frame.getPixelSize();
    const float border = frame.getSizingBorderThickness();
    const CEGUI::Rectf outer(0.0f, 0.0f, size.d_width, size.d_height);
    const CEGUI::Rectf inner(border, border, size.d_width - border, size.d_height - border);
    return outer.isPointInRect(p) && !inner.isPointInRect(p);
}

// What the GUI library's own classes count as handled, as their handlers
// do it.
bool StockHandles(const CEGUI::Window& w, MouseInput input, const CEGUI::MouseEventArgs& e)
{
    const bool left = e.button == CEGUI::LeftButton;
    const bool press = input == MouseInput::ButtonDown || input == MouseInput::ButtonUp;
    const bool down = input == MouseInput::ButtonDown;
    const bool up = input == MouseInput::ButtonUp;
    const bool click = input == MouseInput::Click;
    const bool doubleClick = input == MouseInput::DoubleClick;
    const bool wheel = input == MouseInput::Wheel;
    const bool move = input == MouseInput::Move;
    const bool multiClick = doubleClick || input == MouseInput::TripleClick;

    // A tab button also takes the middle button (to drag tabs) and the
    // wheel (to scroll the tabs), which it fires and counts as a move.
    if (Is<CEGUI::TabButton>(w))
        return (press && (left || e.button == CEGUI::MiddleButton)) || wheel || move;
    // Push buttons, check boxes, radio buttons and scrollbar thumbs.
    if (Is<CEGUI::ButtonBase>(w))
        return (press && left) || move;
    // A menu item is also an item entry: a left click when selectable.
    if (const auto* item = dynamic_cast<const CEGUI::MenuItem*>(&w))
        return (press && left) || move || (click && left && item->isSelectable());
    // A list header segment: also a left double click on its splitter.
    if (const auto* segment = dynamic_cast<const CEGUI::ListHeaderSegment*>(&w))
        return (press && left) || move || (doubleClick && left && segment->isSplitterHovering());
    if (Is<CEGUI::Editbox>(w))
        return ((press || multiClick) && left) || move;
    if (Is<CEGUI::MultiLineEditbox>(w))
        return ((press || multiClick) && left) || move || wheel;
    // A combo box's drop list: also a move over it.
    if (Is<CEGUI::ComboDropList>(w))
        return (press && left) || wheel || (move && w.isHit(e.position));
    if (Is<CEGUI::Listbox>(w) || Is<CEGUI::MultiColumnList>(w) || Is<CEGUI::Tree>(w) || Is<CEGUI::Scrollbar>(w) ||
        Is<CEGUI::Slider>(w))
        return (down && left) || wheel;
    if (Is<CEGUI::ScrollablePane>(w))
        return wheel;
    // Item list boxes scroll only with a shown vertical bar and items.
    if (const auto* list = dynamic_cast<const CEGUI::ScrolledItemListBase*>(&w))
        return wheel && list->getItemCount() > 0 && list->isChild(CEGUI::ScrolledItemListBase::VertScrollbarName) &&
               list->getVertScrollbar()->isVisible();
    if (Is<CEGUI::PopupMenu>(w))
        return press;
    // A title bar takes every left press, dragging on or off, and a move
    // while it drags its frame.
    if (const auto* bar = dynamic_cast<const CEGUI::Titlebar*>(&w))
        return ((press || doubleClick) && left) || (move && bar->isDragged() && w.getParent());
    // A drag container takes the capture on every left press, dragging on
    // or off, and leaves every move. It counts the left release too, but
    // for the one that picks it up in sticky mode: that release stops here
    // as well, since the panel never heard its press.
    if (Is<CEGUI::DragContainer>(w))
        return press && left;
    // A frame window: the left press that starts sizing, the left release
    // while it holds the capture, and a move while it contains the mouse.
    if (const auto* frame = dynamic_cast<const CEGUI::FrameWindow*>(&w))
        return (down && left && StartsSizing(*frame, e.position)) || (up && left && w.isCapturedByThis()) ||
               (move && w.getGUIContext().getWindowContainingMouse() == &w);
    if (const auto* entry = dynamic_cast<const CEGUI::ItemEntry*>(&w))
        return click && left && entry->isSelectable();
    return false;
}

// Whether the window's class handles that input: the walk stops there.
bool Handles(const CEGUI::Window& window, MouseInput input, const CEGUI::MouseEventArgs& e)
{
    if (const auto* own = dynamic_cast<const IMouseInputHandler*>(&window))
        return own->HandlesMouseInput(input, e);
    return StockHandles(window, input, e);
}

const size_t kMouseInputCount = static_cast<size_t>(MouseInput::Move) + 1;

const CEGUI::String& EventOf(MouseInput input)
{
    static const CEGUI::String* const events[kMouseInputCount] = {
        &CEGUI::Window::EventMouseButtonDown,  &CEGUI::Window::EventMouseButtonUp,
        &CEGUI::Window::EventMouseClick,       &CEGUI::Window::EventMouseDoubleClick,
        &CEGUI::Window::EventMouseTripleClick, &CEGUI::Window::EventMouseWheel,
        &CEGUI::Window::EventMouseMove};
    return *events[static_cast<size_t>(input)];
}

// Each window's deciders, one per input: the subscriptions to the window's
// own mouse events through which the walk decides.
typedef std::array<CEGUI::Event::Connection, kMouseInputCount> Deciders;
std::unordered_map<const CEGUI::Window*, Deciders>& WindowDeciders()
{
    static std::unordered_map<const CEGUI::Window*, Deciders> deciders;
    return deciders;
}

// The walk's decision, once the window's own subscribers have heard the
// input with the count the GUI library gave them: the window's base handler
// checks the count right after and walks on while it is 0. before is the
// count the input came with.
template <MouseInput Input>
bool Decide(const CEGUI::EventArgs& args, CEGUI::uint before)
{
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!mouse || !mouse->window)
        return false;
    if (Handles(*mouse->window, Input, *mouse))
        return mouse->handled == 0; // counted once
    // The only count a press comes with on a window that does not handle it
    // is the base handler's, for a left press that activates or raises the
    // window or one that holds it: it is taken back, so the press walks on
    // unless a subscriber counted it.
    if (Input == MouseInput::ButtonDown)
    {
        auto* press = const_cast<CEGUI::MouseEventArgs*>(mouse);
        press->handled -= std::min(press->handled, before);
    }
    return false;
}

// Fired for every window's mouse event of that kind before the window's own
// subscribers hear it: the walk's decider for the window and input is
// placed after them, for this firing. A muted window's subscribers hear
// nothing, and the walk decides at once.
template <MouseInput Input>
bool OnMouseInput(const CEGUI::EventArgs& args)
{
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!mouse || !mouse->window)
        return false;
    CEGUI::Window& window = *mouse->window;
    const CEGUI::uint before = mouse->handled;
    if (window.isMuted())
    {
        if (Decide<Input>(args, before))
            ++const_cast<CEGUI::MouseEventArgs*>(mouse)->handled;
        return false;
    }
    CEGUI::Event::Connection& decider = WindowDeciders()[&window][static_cast<size_t>(Input)];
    if (decider.isValid())
        decider->disconnect();
    decider = window.subscribeEvent(
        EventOf(Input),
        CEGUI::Event::Subscriber([before](const CEGUI::EventArgs& a) { return Decide<Input>(a, before); }));
    return false;
}

// A window's deciders go with it.
bool OnDestructionStarted(const CEGUI::EventArgs& args)
{
    if (const auto* destroyed = dynamic_cast<const CEGUI::WindowEventArgs*>(&args))
        WindowDeciders().erase(destroyed->window);
    return false;
}

template <MouseInput Input>
void Subscribe()
{
    CEGUI::GlobalEventSet::getSingleton().subscribeEvent(CEGUI::Window::EventNamespace + "/" + EventOf(Input),
                                                         CEGUI::Event::Subscriber(&OnMouseInput<Input>));
}
} // namespace

void EnableMouseWalk(CEGUI::Window& window)
{
    window.setMouseInputPropagationEnabled(true);
}

void SubscribeMouseWalk()
{
    WindowDeciders().clear();
    Subscribe<MouseInput::ButtonDown>();
    Subscribe<MouseInput::ButtonUp>();
    Subscribe<MouseInput::Click>();
    Subscribe<MouseInput::DoubleClick>();
    Subscribe<MouseInput::TripleClick>();
    Subscribe<MouseInput::Wheel>();
    Subscribe<MouseInput::Move>();
    CEGUI::GlobalEventSet::getSingleton().subscribeEvent(
        CEGUI::Window::EventNamespace + "/" + CEGUI::Window::EventDestructionStarted,
        CEGUI::Event::Subscriber(&OnDestructionStarted));
}
} // namespace QGUI
