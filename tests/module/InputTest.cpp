/*
 * Drives the global CQGUI object with Windows input messages and checks what it reports back. The
 * fixture wires the fake host into the static factory list, initialises the interface, and adds an
 * active panel that records character codes and wheel steps. Tests send messages through
 * ProcessMessage and check its return (whether the game should treat the input as taken by the
 * interface), status bits and their press durations, events raised on windows, and the input
 * method bridge. Lua scripts build windows that destroy themselves while their own mouse event is
 * being dispatched, to check that nothing is freed too early.
 */
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>
#include <CEGUI/falagard/PropertyDefinition.h>

#include <cstdint>
#include <memory>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "FakeHost.h"
#include "ImeUi.h"
#include "KeyValues.h"
#include "RecordingLogger.h"
#include "codepage.h"
#include "core/IMEBase.h"
#include "core/QGUI.h"
#include "script/ScriptSystem.h"
#include "winservices.h"

namespace
{
// Messages are built as a Windows host builds them. Each test runs in a
// process of its own (the main object starts once).
struct InputTest : ::testing::Test
{
    RecordingLogger* logger = new RecordingLogger;
    fake::Render render;
    fake::Engine engine;
    fake::FileSystem fs;
    // Tests advance host.curtime to move the clock the interface reads for press durations.
    HostGlobals host{};
    // A one-entry factory list, hence the count 1 passed to Init.
    CreateInterfaceFn factories[1] = {&fake::Factories::Serve};
    QGUI::CQGUI* gui = QGUI::CQGUI::GetGlobalObject();
    CEGUI::Window* panel = nullptr;
    std::vector<CEGUI::String::value_type> chars;
    std::vector<float> wheel;
    // Keeps each PropertyDefinition alive, because addProperty hands the window only a raw
    // pointer.
    std::vector<std::unique_ptr<CEGUI::Property>> properties;

    void SetUp() override
    {
        fake::Factories::render = &render;
        fake::Factories::engine = &engine;
        fake::Factories::fileSystem = &fs;
        host.curtime = 1.0f;
        host.frametime = 0.0f;
        ASSERT_TRUE(gui->Init(factories, 1, &host));
        // Covers pixels 100 to 400 across and 100 to 300 down. Points such as (150,150) and
        // (250,250) are on the panel, while (600,500) is only over the root sheet.
        panel = addWindow(gui->GetRootWindow(), "panel", 100, 100, 300, 200);
        panel->subscribeEvent(CEGUI::Window::EventCharacterKey, [this](const CEGUI::EventArgs& a) {
            chars.push_back(static_cast<const CEGUI::KeyEventArgs&>(a).codepoint);
            return true;
        });
        panel->subscribeEvent(CEGUI::Window::EventMouseWheel, [this](const CEGUI::EventArgs& a) {
            wheel.push_back(static_cast<const CEGUI::MouseEventArgs&>(a).wheelChange);
            return true;
        });
        // Makes the panel the active window, so character messages reach its handler.
        panel->activate();
        gui->Update();
    }
    void TearDown() override
    {
        // Clears the static pointers so that Serve cannot return members of a fixture that is
        // being destroyed.
        fake::Factories::render = nullptr;
        fake::Factories::engine = nullptr;
        fake::Factories::fileSystem = nullptr;
    }
    CEGUI::Window* addWindow(CEGUI::Window* parent, const char* name, float x, float y, float w,
                             float h)
    {
        CEGUI::Window* win = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", name);
        // Scale 0 with pixel offsets gives an absolute rectangle whose right and bottom edges are
        // x + w and y + h.
        win->setArea(CEGUI::URect(CEGUI::UDim(0, x), CEGUI::UDim(0, y), CEGUI::UDim(0, x + w),
                                  CEGUI::UDim(0, y + h)));
        parent->addChild(win);
        return win;
    }
    void addProperty(CEGUI::Window* w, const char* name, const char* value)
    {
        // Defines the property with its default and then sets it explicitly, so the window holds
        // the value either way.
        properties.emplace_back(new CEGUI::PropertyDefinition<CEGUI::String>(
            name, value, "", "test", false, false, "", ""));
        w->addProperty(properties.back().get());
        w->setProperty(name, value);
    }
    bool send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return gui->ProcessMessage(reinterpret_cast<HWND>(0x1234), message, wParam, lParam);
    }
    bool moveTo(int x, int y) { return send(WM_MOUSEMOVE, 0, MakeMouseLParam(x, y)); }
    // Moves first so the cursor already stands at the point. Returns only the press result, which
    // is what the tests judge.
    bool click(int x, int y)
    {
        moveTo(x, y);
        const bool down = send(WM_LBUTTONDOWN, 0, MakeMouseLParam(x, y));
        send(WM_LBUTTONUP, 0, MakeMouseLParam(x, y));
        return down;
    }
    // For each mouse event, heard over a panel's child (the walk) or on the
    // child itself, a handler destroys the panel and then runs the script
    // text `then`; the panel is clicked. The handler runs each time, and
    // the panel is freed once the message is through.
    void clickPanelsThatDestroyThemselves(const char* then)
    {
        // doom builds a window at 400 to 600 across and 100 to 300 down, with a child filling it.
        // It subscribes either the child (own) or the parent (reached through the walk from the
        // child). The handler counts in heard, destroys the parent, then runs `then`.
        lua_State* L = gui->GetScriptSystem()->GetLuaState();
        const std::string script = std::string(R"lua(
            wm = CEGUI.WindowManager:getSingleton()
            heard = 0
            function doom(event, own)
                local area = CEGUI.URect(CEGUI.UDim(0, 400), CEGUI.UDim(0, 100), CEGUI.UDim(0, 600), CEGUI.UDim(0, 300))
                local p = wm:createWindow('DefaultWindow', 'doomed')
                p:setArea(area)
                CEGUI.System:getSingleton():getDefaultGUIContext():getRootWindow():addChild(p)
                local c = wm:createWindow('DefaultWindow', 'child')
                c:setArea(CEGUI.URect(CEGUI.UDim(0, 0), CEGUI.UDim(0, 0), CEGUI.UDim(1, 0), CEGUI.UDim(1, 0)))
                p:addChild(c)
                local target = own and c or p
                target:subscribeEvent(event, function() heard = heard + 1 wm:destroyWindow(p) )lua") +
                                   then + " end)\n end";
        // This only defines the globals; doom is called once per case below.
        ASSERT_EQ(luaL_dostring(L, script.c_str()), 0) << lua_tostring(L, -1);
        CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
        int expected = 0;
        // Each click lands 30 px from the last: a new window may take the
        // address of the one destroyed, and the same spot would then make
        // the press a double click.
        int x = 410;
        // Six cases: three events, each heard on the parent and then on the child. The clicks land
        // at x = 410, 440 and so on up to 560, all inside the doomed window.
        for (const char* event : {"MouseButtonDown", "MouseButtonUp", "MouseClick"})
            for (const char* own : {"false", "true"})
            {
                SCOPED_TRACE(std::string(event) + (own[0] == 't' ? " own" : " walked"));
                const std::string doom = std::string("doom('") + event + "', " + own + ")";
                ASSERT_EQ(luaL_dostring(L, doom.c_str()), 0) << lua_tostring(L, -1);
                click(x, 150);
                x += 30;
                // The destroyed parent must be freed by the time the message returns.
                EXPECT_TRUE(windows.isDeadPoolEmpty());
                lua_getglobal(L, "heard");
                // heard rises by exactly one per click, so each handler ran once.
                EXPECT_EQ(lua_tonumber(L, -1), ++expected);
                lua_pop(L, 1);
            }
    }
};

TEST_F(InputTest, ClicksCountOnlyOverInterfaceWindows)
{
    // The panel point counts as over the interface.
    EXPECT_TRUE(click(150, 150));
    EXPECT_TRUE(gui->IsStatusOn(QGUI_STATUS_MOUSE_OVER_UI));
    // The bare sheet takes the click in the library but not for the game.
    EXPECT_FALSE(click(600, 500));
    EXPECT_FALSE(gui->IsStatusOn(QGUI_STATUS_MOUSE_OVER_UI));
    // Right and middle buttons follow the same rule.
    moveTo(150, 150);
    EXPECT_TRUE(send(WM_RBUTTONDOWN, 0, MakeMouseLParam(150, 150)));
    EXPECT_TRUE(send(WM_RBUTTONUP, 0, MakeMouseLParam(150, 150)));
    moveTo(700, 550);
    EXPECT_FALSE(send(WM_MBUTTONDOWN, 0, MakeMouseLParam(700, 550)));
}

// moveTo(600,500) is off the panel and raises no panel move. The press at (150,150) carries its
// own position, which yields the one panel move and one click.
TEST_F(InputTest, AButtonActsWhereItsOwnMessageSaysNotWhereTheLastMoveWas)
{
    int clicks = 0, moves = 0;
    panel->subscribeEvent(CEGUI::Window::EventMouseClick, [&clicks](const CEGUI::EventArgs&) { return ++clicks > 0; });
    panel->subscribeEvent(CEGUI::Window::EventMouseMove, [&moves](const CEGUI::EventArgs&) { return ++moves > 0; });
    moveTo(600, 500);
    EXPECT_TRUE(send(WM_LBUTTONDOWN, 0, MakeMouseLParam(150, 150)));
    EXPECT_TRUE(send(WM_LBUTTONUP, 0, MakeMouseLParam(150, 150)));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(moves, 1);
    // Where the cursor already stands, a button moves nothing.
    EXPECT_TRUE(send(WM_RBUTTONDOWN, 0, MakeMouseLParam(150, 150)));
    EXPECT_EQ(moves, 1);
}

TEST_F(InputTest, MouseThroughWindowsLetClicksPassUnlessOverridden)
{
    CEGUI::Window* through = addWindow(panel, "through", 0, 0, 100, 100);
    // A property set to "1" lets clicks over this window count as not over the interface.
    addProperty(through, "MouseThrough", "1");
    EXPECT_FALSE(click(150, 150));
    // Forces the status on until the next frame.
    EXPECT_TRUE(gui->SetStatus(QGUI_STATUS_MOUSE_OVER_UI, 1));
    EXPECT_TRUE(click(150, 150));
    // Update clears the override at the start of the frame.
    gui->Update();
    EXPECT_FALSE(click(150, 150));

    // A child with "0" under a "1" parent answers false, unless the child
    // stops the look-up.
    CEGUI::Window* child = addWindow(through, "child", 0, 0, 50, 50);
    addProperty(child, "MouseThrough", "0");
    // (120,120) lies inside both child (100 to 150) and through (100 to 200).
    EXPECT_FALSE(click(120, 120));
    addProperty(child, "MouseThroughLookupStop", "");
    EXPECT_TRUE(click(120, 120));

    // A disabled window does not count.
    child->setEnabled(false);
    // Checked without a new message.
    EXPECT_FALSE(gui->IsStatusOn(QGUI_STATUS_MOUSE_OVER_UI));
}

TEST_F(InputTest, CoordinatesAreSigned)
{
    moveTo(50, 60);
    int32_t x = -1, y = -1;
    EXPECT_FALSE(gui->GetMousePosition(&x, &y));
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
    // A captured mouse left of and above the client area: clamped to the
    // near edge, not read as 65531 and thrown to the far one.
    moveTo(-5, -7);
    gui->GetMousePosition(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(gui->GetMousePosition(nullptr, nullptr));
}

TEST_F(InputTest, WheelDeltaIsInNotches)
{
    moveTo(150, 150);
    // One notch is 120 units: -240 becomes -2 and 120 becomes 1.
    send(WM_MOUSEWHEEL, MakeWheelWParam(-240), MakeMouseLParam(150, 150));
    send(WM_MOUSEWHEEL, MakeWheelWParam(120), MakeMouseLParam(150, 150));
    ASSERT_EQ(wheel.size(), 2u);
    EXPECT_FLOAT_EQ(wheel[0], -2.0f);
    EXPECT_FLOAT_EQ(wheel[1], 1.0f);
}

TEST_F(InputTest, ModifiersAndButtonsTrackTheirPressTime)
{
    // Duration is the clock minus the first press. Pressed at 10, repeated at 11, read at 12, that
    // gives 2.
    host.curtime = 10.0f;
    send(WM_KEYDOWN, VK_SHIFT);
    EXPECT_TRUE(gui->IsStatusOn(QGUI_STATUS_SHIFT));
    host.curtime = 11.0f;
    send(WM_KEYDOWN, VK_SHIFT);  // auto-repeat keeps the first press time
    host.curtime = 12.0f;
    EXPECT_FLOAT_EQ(gui->GetStatusDuration(QGUI_STATUS_SHIFT), 2.0f);
    send(WM_KEYUP, VK_SHIFT);
    EXPECT_FALSE(gui->IsStatusOn(QGUI_STATUS_SHIFT));
    EXPECT_FLOAT_EQ(gui->GetStatusDuration(QGUI_STATUS_SHIFT), 0.0f);

    // Control and the left button are pressed at 12, so at 12.5 both read 0.5.
    send(WM_KEYDOWN, VK_RCONTROL);
    moveTo(150, 150);
    send(WM_LBUTTONDOWN, 0, MakeMouseLParam(150, 150));
    EXPECT_TRUE(gui->IsStatusOn(QGUI_STATUS_CONTROL));
    EXPECT_TRUE(gui->IsStatusOn(QGUI_STATUS_LBUTTON));
    host.curtime = 12.5f;
    EXPECT_FLOAT_EQ(gui->GetStatusDuration(QGUI_STATUS_LBUTTON), 0.5f);
    EXPECT_FLOAT_EQ(gui->GetStatusDuration(QGUI_STATUS_CONTROL), 0.5f);
    // Focus changes forget every press time.
    send(WM_KILLFOCUS);
    EXPECT_FLOAT_EQ(gui->GetStatusDuration(QGUI_STATUS_LBUTTON), 0.0f);
    EXPECT_FLOAT_EQ(gui->GetStatusDuration(QGUI_STATUS_CONTROL), 0.0f);
}

TEST_F(InputTest, AltMiddleAndRightStatusesTrackTheirPressTime)
{
    const struct
    {
        const char* label;
        int status;
        UINT down, up;
        WPARAM wParam;
    } presses[] = {
        {"Alt", QGUI_STATUS_ALT, WM_SYSKEYDOWN, WM_SYSKEYUP, VK_MENU},
        {"right Alt", QGUI_STATUS_ALT, WM_KEYDOWN, WM_KEYUP, VK_RMENU},
        {"middle", QGUI_STATUS_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, 0},
        {"right", QGUI_STATUS_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, 0},
    };
    moveTo(150, 150);
    for (const auto& p : presses)
    {
        host.curtime = 20.0f;
        send(p.down, p.wParam, MakeMouseLParam(150, 150));
        EXPECT_TRUE(gui->IsStatusOn(p.status)) << p.label;
        host.curtime = 21.0f;
        send(p.down, p.wParam, MakeMouseLParam(150, 150));  // repeated: the first press counts
        host.curtime = 22.5f;
        // 22.5 minus the first press at 20 gives 2.5.
        EXPECT_FLOAT_EQ(gui->GetStatusDuration(p.status), 2.5f) << p.label;
        send(p.up, p.wParam, MakeMouseLParam(150, 150));
        EXPECT_FALSE(gui->IsStatusOn(p.status)) << p.label;
        EXPECT_FLOAT_EQ(gui->GetStatusDuration(p.status), 0.0f) << p.label;
    }
}

// Minimal window type for the test. TplWindowFactory needs the two static names.
struct MenuItemEntry : CEGUI::DefaultWindow
{
    static const CEGUI::String EventNamespace;
    static const CEGUI::String WidgetTypeName;
    MenuItemEntry(const CEGUI::String& type, const CEGUI::String& name) : DefaultWindow(type, name) {}
};
const CEGUI::String MenuItemEntry::EventNamespace("MenuItemEntry");
const CEGUI::String MenuItemEntry::WidgetTypeName("Test/MenuItemEntry");

TEST_F(InputTest, ALeftClickHidesTheRightButtonMenuUnlessOnAMenuItem)
{
    lua_State* L = gui->GetScriptSystem()->GetLuaState();
    // The hook the interface calls counts its calls in the Lua global hides and returns 0.
    ASSERT_EQ(luaL_dostring(L, "hides = 0 function g_fn_hide_RB_menu() hides = hides + 1 return 0 end"), 0);
    auto hides = [L] {
        lua_getglobal(L, "hides");
        const double n = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return n;
    };
    // A window whose type names a menu item.
    CEGUI::WindowFactoryManager::addFactory<CEGUI::TplWindowFactory<MenuItemEntry>>();
    // Inside the panel at 0 to 50, which is 100 to 150 on screen, so (120,120) lands on it.
    CEGUI::Window* item = CEGUI::WindowManager::getSingleton().createWindow("Test/MenuItemEntry", "item");
    item->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(0, 50), CEGUI::UDim(0, 50)));
    panel->addChild(item);

    EXPECT_TRUE(click(120, 120));  // on the menu item
    EXPECT_EQ(hides(), 0);
    EXPECT_TRUE(click(250, 250));  // on the panel
    EXPECT_EQ(hides(), 1);
    EXPECT_FALSE(click(600, 500)); // on the bare sheet: not over the interface
    EXPECT_EQ(hides(), 1);
}

TEST_F(InputTest, AHandlerThatEmptiesTheDeadPoolFreesNoWindowStillBeingDispatched)
{
    // The handler empties the dead pool while its own window is still being dispatched.
    clickPanelsThatDestroyThemselves("wm:cleanDeadPool()");
    // Outside a dispatch the pool empties at once.
    lua_State* L = gui->GetScriptSystem()->GetLuaState();
    ASSERT_EQ(luaL_dostring(L, "wm:destroyWindow(wm:createWindow('DefaultWindow', '')) wm:cleanDeadPool()"), 0);
    EXPECT_TRUE(CEGUI::WindowManager::getSingleton().isDeadPoolEmpty());
}

TEST_F(InputTest, AHandlerThatDrawsAfterDestroyingItsPanelFreesNoWindowStillBeingDispatched)
{
    // The handler renders every context right after destroying its window.
    clickPanelsThatDestroyThemselves("CEGUI.System:getSingleton():renderAllGUIContexts()");
}

TEST_F(InputTest, AFrameTheGameDrawsWhileTakingAHandlersMessageFreesNoWindowStillBeingDispatched)
{
    // The game answers the message with a modal loop of its own, which
    // updates the interface.
    engine.onReceive = [this](KeyValues*) { gui->Update(); };
    clickPanelsThatDestroyThemselves("QGUI.CQGUI:GetGlobalObject():SendKeyVal(KeyValues('_KeyVal_Modal'))");
    // One message per click case.
    EXPECT_EQ(engine.received.size(), 6u);
    for (KeyValues* m : engine.received)
        m->deleteThis();
}

TEST_F(InputTest, IndicesOutsideTheTablesAreRefused)
{
    EXPECT_FALSE(gui->IsStatusOn(-1));
    // 7 and 99 lie past the status table, and -1 lies before it.
    EXPECT_FALSE(gui->IsStatusOn(7));
    EXPECT_FLOAT_EQ(gui->GetStatusDuration(-1), 0.0f);
    EXPECT_FLOAT_EQ(gui->GetStatusDuration(99), 0.0f);
    EXPECT_FALSE(gui->SetStatus(7, 1));
    EXPECT_FALSE(gui->SetStatus(-1, 1));
    uint32_t key = 1;
    // On failure the key is set to 0, not left at its old value.
    EXPECT_FALSE(gui->translateVirtualKey(0x10000 + VK_SHIFT, &key));
    EXPECT_EQ(key, 0u);
    EXPECT_FALSE(send(WM_KEYDOWN, 0x10000 + VK_SHIFT));
    // 300 lies past the virtual key table, so the key up is refused.
    EXPECT_FALSE(send(WM_KEYUP, 300));
    EXPECT_FALSE(gui->IsStatusOn(QGUI_STATUS_SHIFT));
}

TEST_F(InputTest, TheKeyTableMapsDigitsLettersAndFunctionKeys)
{
    uint32_t key = 0;
    EXPECT_TRUE(gui->translateVirtualKey('0', &key));
    EXPECT_EQ(key, static_cast<uint32_t>(CEGUI::Key::Zero));
    EXPECT_TRUE(gui->translateVirtualKey('1', &key));
    EXPECT_EQ(key, static_cast<uint32_t>(CEGUI::Key::One));
    EXPECT_TRUE(gui->translateVirtualKey('9', &key));
    EXPECT_EQ(key, static_cast<uint32_t>(CEGUI::Key::Nine));
    EXPECT_TRUE(gui->translateVirtualKey('Q', &key));
    EXPECT_EQ(key, static_cast<uint32_t>(CEGUI::Key::Q));
    EXPECT_TRUE(gui->translateVirtualKey(VK_F12, &key));
    EXPECT_EQ(key, static_cast<uint32_t>(CEGUI::Key::F12));
    EXPECT_TRUE(gui->translateVirtualKey(VK_RMENU, &key));
    EXPECT_EQ(key, static_cast<uint32_t>(CEGUI::Key::RightAlt));
    EXPECT_FALSE(gui->translateVirtualKey(VK_TAB, &key));
    EXPECT_FALSE(gui->translateVirtualKey(VK_SPACE, &key));
    // A modifier key maps to its status; any other key maps to QGUI_STATUS_COUNT.
    EXPECT_EQ(QGUI::CQGUI::statusFromScanCode(CEGUI::Key::RightControl), QGUI_STATUS_CONTROL);
    EXPECT_EQ(QGUI::CQGUI::statusFromScanCode(CEGUI::Key::A), QGUI_STATUS_COUNT);
}

TEST_F(InputTest, DoubleByteCharactersArriveAsOneCodePoint)
{
    // 0xB0 0xA1 is U+554A in the local code page.
    EXPECT_TRUE(send(WM_CHAR, 0xB0));
    // The lead byte is held and reported as consumed, but nothing is injected yet.
    EXPECT_TRUE(chars.empty());
    EXPECT_TRUE(send(WM_CHAR, 0xA1));
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0], 0x554Au);

    // A lead byte followed by a plain byte: the plain byte alone.
    chars.clear();
    send(WM_CHAR, 0xB0);
    send(WM_CHAR, 'A');
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0], static_cast<CEGUI::String::value_type>('A'));

    // A lead byte waits for the next character message, whatever comes
    // between (the key messages of the second byte, a mouse move).
    chars.clear();
    EXPECT_TRUE(send(WM_CHAR, 0xB0));
    send(WM_KEYDOWN, 'X');
    // x = 5 in the low word and y = 5 in the high word.
    send(WM_MOUSEMOVE, 0, (5 << 16) | 5);
    send(WM_KEYUP, 'X');
    EXPECT_TRUE(chars.empty());
    EXPECT_TRUE(send(WM_CHAR, 0xA1));
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0], 0x554Au);

    // A pair that is no character injects nothing and is not consumed.
    chars.clear();
    EXPECT_TRUE(send(WM_CHAR, 0xFF));
    // The first 0xFF is held as a lead byte and returns true. The second completes a pair that
    // converts to nothing, so it returns false.
    EXPECT_FALSE(send(WM_CHAR, 0xFF));
    EXPECT_TRUE(chars.empty());
}

TEST_F(InputTest, TheInputMethodSeesMessagesFirst)
{
    // The input method takes the next message, so the interface does not consume it and the panel
    // gets nothing.
    ImeUi_TrapNextMessage();
    EXPECT_FALSE(send(WM_CHAR, 'x'));
    EXPECT_TRUE(chars.empty());
    // Only that one message was trapped; 'y' passes through.
    send(WM_CHAR, 'y');
    ASSERT_EQ(chars.size(), 1u);

    // Committed text reaches the focused window.
    const char16_t committed[] = {0x4F60, 0x597D};
    // Returns the number of code units delivered. Together with 'y', the panel now holds three
    // characters.
    EXPECT_EQ(ImeUi_Commit(committed, 2), 2u);
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[1], 0x4F60u);
    EXPECT_EQ(chars[2], 0x597Du);
    // Started on the engine's game window.
    EXPECT_EQ(ImeUi_GetState().window, reinterpret_cast<HWND>(0x1234));
    EXPECT_TRUE(ImeUi_GetState().initialised);
}

TEST_F(InputTest, TheInputMethodObjectPassesModeAndCaret)
{
    CIMEBase& ime = GetIMEBase();
    // EnableIme returns its argument. 0 and -1 leave the input method disabled, while 2 enables
    // it.
    EXPECT_EQ(ime.EnableIme(0), 0);
    EXPECT_FALSE(ImeUi_GetState().enabled);
    EXPECT_EQ(ime.EnableIme(2), 2);
    EXPECT_TRUE(ImeUi_GetState().enabled);
    EXPECT_EQ(ime.EnableIme(-1), -1);
    EXPECT_FALSE(ImeUi_GetState().enabled);
    // The caret x is x plus the last argument (10 + 3 = 13), and y passes through. The two 5s do
    // not move the caret.
    EXPECT_EQ(ime.SetCaretPosition(10, 20, 5, 5, 3), 1);
    EXPECT_EQ(ImeUi_GetState().caretX, 13);
    EXPECT_EQ(ImeUi_GetState().caretY, 20);
    // The offset saturates at the ends of the int range.
    const struct
    {
        int32_t x, dx, caret;
    } ends[] = {{INT32_MAX, 1, INT32_MAX}, {INT32_MAX - 1, INT32_MAX, INT32_MAX},
                {INT32_MIN, -1, INT32_MIN}, {INT32_MIN, INT32_MAX, -1}};
    for (const auto& e : ends)
    {
        EXPECT_EQ(ime.SetCaretPosition(e.x, 0, 0, 0, e.dx), 1);
        EXPECT_EQ(ImeUi_GetState().caretX, e.caret) << e.x << " + " << e.dx;
    }
}

TEST_F(InputTest, TheSystemCursorHidesWhileTheMouseIsInside)
{
    // Starts the system cursor's display count from a known value; a count below 0 means hidden.
    SetCursorDisplayCount(0);
    CEGUI::MouseCursor& cursor = CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor();
    moveTo(10, 10);
    // Inside the window, the system cursor is hidden and the library's cursor is drawn.
    EXPECT_LT(GetCursorDisplayCount(), 0);
    EXPECT_TRUE(cursor.isVisible());
    // Showing the system cursor also hides the library's cursor, and the two swap back on false.
    gui->ShowSystemCursor(true);
    EXPECT_GE(GetCursorDisplayCount(), 0);
    EXPECT_FALSE(cursor.isVisible());
    gui->ShowSystemCursor(false);
    EXPECT_LT(GetCursorDisplayCount(), 0);
    // Leaving the window gives the system cursor back.
    send(WM_MOUSELEAVE);
    EXPECT_GE(GetCursorDisplayCount(), 0);
    EXPECT_FALSE(cursor.isVisible());
}

TEST_F(InputTest, DestroyPostsQuit)
{
    const int before = GetQuitRequestCount();
    // The message is not consumed, and exactly one quit request with exit code 0 is posted.
    EXPECT_FALSE(send(WM_DESTROY));
    EXPECT_EQ(GetQuitRequestCount(), before + 1);
    EXPECT_EQ(GetLastQuitExitCode(), 0);
}
} // namespace
