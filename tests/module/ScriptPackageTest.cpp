// The main-object, panel and KeyValues script package, driven through Lua
// run on the main object's own script state.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <clocale>
#include <stdexcept>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}
#include <tolua++.h>

#include "GuiFixture.h"
#include "KeyValues.h"
#include "LuaExpect.h"
#include "RecordingLogger.h"
#include "core/ModuleMemory.h"
#include "core/QGUI.h"
#include "keyvaluessystem.h"
#include "script/MainPackageAdapters.h"
#include "script/ScriptSystem.h"

namespace
{
using QGUI::MainPackageAdapters::IsScriptOwned;

// The main object, for every chunk.
const char* const kExpect = R"lua(
gui = QGUI.CQGUI:GetGlobalObject()
)lua";

// An engine client whose message hand-over fails with an exception.
struct ThrowingEngine : fake::Engine
{
    // The override ignores its argument and never returns normally, so any send that reaches this
    // engine client unwinds as a C++ exception through the bound function; the throwing-engine
    // test checks that the package's guard turns it into a Lua error.
    bool RecvKeyVal(KeyValues*) override { throw std::runtime_error("engine client failed"); }
};

// Each test runs in a process of its own: the main object starts once.
struct ScriptPackageTest : GuiFixture
{
    // The main object's own script state, taken from the fixture in SetUp; every helper below
    // pushes onto it and restores its stack top before returning.
    lua_State* L = nullptr;

    // Hook for the derived fixtures: they override this name to give a null or throwing engine
    // client, and engineClient forwards to it so the fixture sees their choice.
    virtual fake::Engine* EngineClient() { return &engine; }
    fake::Engine* engineClient() override { return EngineClient(); }

    // Order matters: the fixture must create the main object and its state first, then the
    // expectation helpers are loaded, and last the gui global, so every test chunk can use expect,
    // failures and gui.
    void SetUp() override
    {
        GuiFixture::SetUp();
        L = GuiFixture::L();
        ASSERT_NE(L, nullptr);
        // An ASSERT failing here stops the test before its body runs, so no test executes against
        // a state without its helpers.
        ASSERT_EQ(Run(kLuaExpect), "");
        ASSERT_EQ(Run(kExpect), "");
    }

    std::string Run(const std::string& chunk) { return run(chunk); }
    // The error text of a chunk without the position Lua puts in front.
    std::string Error(const std::string& chunk)
    {
        const std::string error = Run(chunk);
        const std::string position = "[string \"test\"]:1: ";
        // compare with a length is safe on an error shorter than the prefix; such texts, and the
        // empty text of a chunk that succeeded, come back unchanged.
        return error.compare(0, position.size(), position) == 0 ? error.substr(position.size())
                                                                : error;
    }
    // The failed expectations so far, one a line.
    std::string Failures() { return Text("table.concat(failures, '\\n')"); }

    // Evaluates one Lua expression and returns it as text, "(error)" if it fails to load or run;
    // booleans and nil have no lua_tostring form and both give "(nil)", which is why tests wrap
    // booleans in tostring.
    std::string Text(const std::string& expression)
    {
        const std::string chunk = "return " + expression;
        const int top = lua_gettop(L);
        std::string result = "(error)";
        if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "test") == 0 &&
            lua_pcall(L, 0, 1, 0) == 0)
            result = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(nil)";
        // Resets the stack on both paths, dropping the result or the error message pcall left.
        lua_settop(L, top);
        return result;
    }
    // The object a global holds, as the package passes it to C++.
    void* Object(const char* global)
    {
        // tolua_tousertype with a null default yields the C++ pointer stored in the userdata, so
        // tests can compare script values with C++ objects and ask IsScriptOwned about them; a
        // global that is not userdata gives null.
        lua_getglobal(L, global);
        void* object = lua_isuserdata(L, -1) ? tolua_tousertype(L, -1, nullptr) : nullptr;
        lua_pop(L, 1);
        return object;
    }
    // Tests compare differences against a count taken earlier, so nodes alive from setup do not
    // affect them.
    static uint64_t LiveNodes() { return KeyValuesSystem()->GetStats().liveNodes; }
};

struct ScriptPackageWithoutEngineTest : ScriptPackageTest
{
    // A null engine client leaves the module's own parsers as the only place a message can go.
    fake::Engine* EngineClient() override { return nullptr; }
};

struct ScriptPackageThrowingEngineTest : ScriptPackageTest
{
    // Held as a member so the engine client lives as long as the fixture that hands it out.
    ThrowingEngine throwing;
    fake::Engine* EngineClient() override { return &throwing; }
};

// ---------------------------------------------------------------------------
// The package on the state

TEST_F(ScriptPackageTest, ClassesAndConstantsAreInTheirScopes)
{
    // Each expect compares one value on its own, so the unordered pairs traversal does not change
    // the outcome.
    ASSERT_EQ(Run(R"lua(
        expect("KeyValues", type(KeyValues), "table")
        expect("HandleBase", type(HandleBase), "table")
        expect("IPanel", type(QGUI.IPanel), "table")
        expect("CQGUI", type(QGUI.CQGUI), "table")
        local types = { TYPE_NONE = 0, TYPE_STRING = 1, TYPE_INT = 2, TYPE_FLOAT = 3,
                        TYPE_PTR = 4, TYPE_WSTRING = 5, TYPE_COLOR = 6 }
        for name, value in pairs(types) do expect(name, KeyValues[name], value) end
        local statuses = { UI_ELEMENT_FOCUSED = 0, KEY_ALT_DOWN = 1, KEY_CTRL_DOWN = 2,
                           KEY_SHIFT_DOWN = 3, MOUSE_LEFT_DOWN = 4, MOUSE_MID_DOWN = 5,
                           MOUSE_RIGHT_DOWN = 6 }
        for name, value in pairs(statuses) do expect(name, QGUI[name], value) end
        expect("type of the main object", tolua.type(gui), "QGUI::CQGUI")
        expect("same object", QGUI.CQGUI:GetGlobalObject() == gui, true)
    )lua"),
              "");
    // A chunk that runs to its end returns no error even when expectations fail, so the failures
    // table is read separately after each Run.
    EXPECT_EQ(Failures(), "");
    // The global and the C++ main object must be the very same pointer, not a copy.
    EXPECT_EQ(Object("gui"), static_cast<void*>(gui));
}

TEST_F(ScriptPackageTest, EveryBoundFunctionIsGuarded)
{
    // Registry table names paired with one function each; ".call" is the metamethod behind the
    // KeyValues(...) call form.
    const char* const functions[][2] = {{"KeyValues", "GetName"},     {"KeyValues", "new"},
                                        {"KeyValues", ".call"},       {"KeyValues", "deleteThis"},
                                        {"HandleBase", "new"},        {"HandleBase", "delete"},
                                        {"QGUI::IPanel", "delete"},   {"QGUI::CQGUI", "SendKeyVal"},
                                        {"QGUI::CQGUI", "IsStatusOn"}};
    const int top = lua_gettop(L);
    for (const auto& f : functions)
    {
        // tolua keeps each class's metatable in the registry under its C++ name, so this reaches
        // the functions the scripts actually call.
        lua_getfield(L, LUA_REGISTRYINDEX, f[0]);
        ASSERT_TRUE(lua_istable(L, -1)) << f[0];
        lua_getfield(L, -1, f[1]);
        // The guard replaces each function by a closure holding it.
        EXPECT_TRUE(lua_iscfunction(L, -1) && lua_getupvalue(L, -1, 1)) << f[0] << "." << f[1];
        // Also drops the upvalue lua_getupvalue pushed.
        lua_settop(L, top);
    }
    // The scripts reach those same tables through the module and globals.
    lua_getfield(L, LUA_REGISTRYINDEX, "QGUI::CQGUI");
    lua_getglobal(L, "QGUI");
    lua_getfield(L, -1, "CQGUI");
    // Stack here: registry entry at -3, the QGUI module at -2, its CQGUI field at -1; raw equality
    // compares table identity only.
    EXPECT_TRUE(lua_rawequal(L, -1, -3));
    lua_settop(L, top);
}

TEST_F(ScriptPackageThrowingEngineTest, AnExceptionBecomesAScriptErrorAndTheTreeLeavesTheScript)
{
    // The method is called through pcall with gui passed as self explicitly, so the error raised
    // by the guard is caught and inspected instead of ending the chunk.
    ASSERT_EQ(Run(R"lua(
        t = KeyValues("message", "k", "v")
        local ok, e = pcall(gui.SendKeyVal, gui, t)
        expect("ok", ok, false)
        expect("message", string.find(e, "engine client failed", 1, true) ~= nil, true)
    )lua"),
              "");
    EXPECT_EQ(Failures(), "");
    // Whether the module kept the tree is unknown: the collector must not
    // free it (a leak at worst).
    KeyValues* tree = static_cast<KeyValues*>(Object("t"));
    // The userdata still points at the tree after the failed send.
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(IsScriptOwned(L, tree));
    // The global is dropped and a full collection run before the test frees the tree itself, so a
    // collector that freed it would show up before deleteThis.
    ASSERT_EQ(Run("t = nil collectgarbage('collect')"), "");
    tree->deleteThis();
}

// ---------------------------------------------------------------------------
// KeyValues

TEST_F(ScriptPackageTest, ACastToAnUnknownTypeIsAScriptError)
{
    // A near-miss of the main class's name counts as unknown, like a class the package never
    // registered.
    EXPECT_EQ(Error("tolua.cast(gui, 'CGameChatBox')"), "tolua.cast: unknown type 'CGameChatBox'");
    EXPECT_EQ(Error("tolua.cast(gui, 'QGUI::CQGUl')"), "tolua.cast: unknown type 'QGUI::CQGUl'");
    // Even a nil object is checked for the type name first, so an unknown name is reported before
    // the nil result.
    EXPECT_EQ(Error("tolua.cast(nil, 'tolua_ubox')"), "tolua.cast: unknown type 'tolua_ubox'");
    // Casting to nil gives nil, and a "const " prefix is accepted for a known class.
    ASSERT_EQ(Run(R"lua(
        local w = CEGUI.WindowManager:getSingleton():createWindow('DefaultWindow', '')
        expect('known', tolua.cast(w, 'CEGUI::Window') == w, true)
        expect('const', tolua.cast(w, 'const CEGUI::Window') == w, true)
        expect('no type', tolua.cast(w, nil), nil)
        CEGUI.WindowManager:getSingleton():destroyWindow(w)
        expect('module', tolua.cast(gui, 'QGUI::CQGUI') == gui, true)
    )lua"),
              "");
    EXPECT_EQ(Failures(), "");
}

TEST_F(ScriptPackageTest, ACastRefusesAnObjectThatIsNotOfTheClassAskedFor)
{
    // Globals rather than locals, because the following Error calls are separate chunks that must
    // see these windows.
    ASSERT_EQ(Run(R"lua(
        wm = CEGUI.WindowManager:getSingleton()
        plain = wm:createWindow('DefaultWindow', '')
        rich = wm:createWindow('QXGame/GameMultiLine', '')
    )lua"),
              "");
    // The messages name the object's real class, which for a DefaultWindow is CEGUI::GUISheet.
    EXPECT_EQ(Error("tolua.cast(plain, 'QGUI::CGameChatBox')"),
              "tolua.cast: cannot cast 'CEGUI::GUISheet' to 'QGUI::CGameChatBox'");
    EXPECT_EQ(Error("tolua.cast(plain, 'const QGUI::CGameMultiLine')"),
              "tolua.cast: cannot cast 'CEGUI::GUISheet' to 'const QGUI::CGameMultiLine'");
    // A userdata that tolua did not type, such as a Lua file handle, is reported as plain
    // 'userdata'.
    EXPECT_EQ(Error("tolua.cast(io.stdout, 'CEGUI::Window')"), "tolua.cast: cannot cast 'userdata' to 'CEGUI::Window'");
    EXPECT_EQ(Error("tolua.cast(KeyValues:new_local('k'), 'tolua_commonclass')"),
              "tolua.cast: unknown type 'tolua_commonclass'");
    EXPECT_EQ(Error("tolua.cast(KeyValues:new_local('k'), 'CEGUI::Window')"),
              "tolua.cast: cannot cast 'KeyValues' to 'CEGUI::Window'");
    // Casting the main object to an unrelated bound class is refused with both class names.
    EXPECT_EQ(Error("tolua.cast(gui, 'KeyValues')"), "tolua.cast: cannot cast 'QGUI::CQGUI' to 'KeyValues'");
    // A down-cast that cannot be checked.
    EXPECT_EQ(Error("local op = CEGUI.OperatorDim:new_local() op:setLeftOperand(CEGUI.AbsoluteDim:new_local(5)) "
                    "tolua.cast(op:getLeftOperand(), 'CEGUI::UnifiedDim')"),
              "tolua.cast: cannot cast 'CEGUI::BaseDim' to 'CEGUI::UnifiedDim'");
    // After these casts the windows are still alive; only the destroy and cleanDeadPool at the end
    // remove them.
    ASSERT_EQ(Run(R"lua(
        collectgarbage('collect')
        local r = tolua.cast(rich, 'QGUI::CGameMultiLine')
        expect('own class', r:getDocWidth() > 0, true)
        expect('base', tolua.cast(r, 'CEGUI::MultiLineEditbox') == rich, true)
        expect('from an element', tolua.cast(tolua.cast(rich, 'CEGUI::NamedElement'), 'QGUI::CGameMultiLine') == rich, true)
        expect('sheet', tolua.cast(plain, 'CEGUI::GUISheet') == plain, true)
        expect('up to a base', tolua.type(tolua.cast(CEGUI.AbsoluteDim:new_local(5), 'CEGUI::BaseDim')), 'CEGUI::AbsoluteDim')
        expect('nil', tolua.cast(nil, 'QGUI::CGameChatBox'), nil)
        wm:destroyWindow(plain)
        wm:destroyWindow(rich)
        wm:cleanDeadPool()
    )lua"),
              "");
    EXPECT_EQ(Failures(), "");
    // Once the window is destroyed and the dead pool cleaned, the old userdata is reported as a
    // destroyed window instead of being used.
    EXPECT_EQ(Error("tolua.cast(rich, 'CEGUI::Window')"), "tolua.cast: cannot cast 'a destroyed window' to 'CEGUI::Window'");
}

TEST_F(ScriptPackageTest, EventArgumentsCastByTheirRealClass)
{
    // The window covers pixels 100 to 200 on both axes and is added to the root, so a press at
    // (150, 150) reaches it.
    ASSERT_EQ(Run(R"lua(
        w = CEGUI.WindowManager:getSingleton():createWindow('DefaultWindow', 'pressed')
        w:setArea(CEGUI.URect(CEGUI.UDim(0, 100), CEGUI.UDim(0, 100), CEGUI.UDim(0, 200), CEGUI.UDim(0, 200)))
        CEGUI.System:getSingleton():getDefaultGUIContext():getRootWindow():addChild(w)
        -- One handler for a show and a press, reading the press's button.
        local function button(e)
            local ok, m = pcall(CEGUI.toMouseEventArgs, e)
            if ok then return m.button end
            return (m:match('tolua%.cast: .*'))
        end
        w:subscribeEvent('Shown', function(e) shown = button(e); kept = e end)
        w:subscribeEvent('MouseButtonDown', function(e)
            asKey = pcall(CEGUI.toKeyEventArgs, e)
            pressed = button(e)
        end)
        w:hide()
        w:show()
    )lua"),
              "");
    // The Shown handler received window arguments, so its mouse-argument cast failed and stored
    // the error text.
    EXPECT_EQ(Text("shown"), "tolua.cast: cannot cast 'CEGUI::WindowEventArgs' to 'const CEGUI::MouseEventArgs'");
    // Arguments kept past their event are gone; arguments a script makes
    // are its own.
    EXPECT_EQ(Error("tolua.cast(kept, 'CEGUI::WindowEventArgs')"),
              "tolua.cast: cannot cast 'event arguments kept after their event' to 'CEGUI::WindowEventArgs'");
    // Arguments the script constructs stay valid after this chunk, unlike the kept event
    // arguments.
    EXPECT_EQ(Text("tostring(CEGUI.toWindowEventArgs(CEGUI.WindowEventArgs(w)).window == w)"), "true");
    // Update first, then a move into the window before the press, so the press lands on the window
    // and the MouseButtonDown handler runs.
    gui->Update();
    gui->ProcessMessage(nullptr, WM_MOUSEMOVE, 0, MakeMouseLParam(150, 150));
    gui->ProcessMessage(nullptr, WM_LBUTTONDOWN, 0, MakeMouseLParam(150, 150));
    // Mouse arguments are not key arguments, so that cast failed inside pcall and asKey holds
    // false.
    EXPECT_EQ(Text("tostring(asKey)"), "false");
    EXPECT_EQ(Text("pressed"), std::to_string(CEGUI::LeftButton));
}

TEST_F(ScriptPackageTest, EveryFamilyOfTheBindingCastsByTheObjectsRealClass)
{
    // Objects made with :new are not collected on their own; takeownership hands the made
    // arguments and the cloned dimension to the collector.
    ASSERT_EQ(Run(R"lua(
        local images = CEGUI.ImageManager:getSingleton()
        local image = tolua.cast(images:create("BasicImage", "Cast/Image"), "CEGUI::BasicImage")
        image:setArea(CEGUI.Rectf(0, 0, 8, 4))
        expect("image", image:getRenderedSize().width, 8)
        images:destroy("Cast/Image")
        local w = CEGUI.WindowManager:getSingleton():createWindow("DefaultWindow", "made")
        local made = CEGUI.WindowEventArgs:new(w)
        expect("made arguments", CEGUI.toWindowEventArgs(made).window == w, true)
        expect("made arguments, down", error_of(CEGUI.toMouseEventArgs, made),
               "tolua.cast: cannot cast 'CEGUI::WindowEventArgs' to 'const CEGUI::MouseEventArgs'")
        tolua.takeownership(made)
        CEGUI.WindowManager:getSingleton():destroyWindow(w)
        local copy = CEGUI.AbsoluteDim:new_local(5):clone()
        expect("cloned dimension", tolua.cast(copy, "CEGUI::AbsoluteDim"):getBaseValue(), 5)
        tolua.takeownership(copy)
        local target = CEGUI.System:getSingleton():getRenderer():getDefaultRenderTarget()
        expect("render target", error_of(tolua.cast, target, "CEGUI::TextureTarget"),
               "tolua.cast: cannot cast 'CEGUI::RenderTarget' to 'CEGUI::TextureTarget'")
    )lua"),
              "");
    EXPECT_EQ(Failures(), "");
}

TEST_F(ScriptPackageTest, AWindowCastsItselfWhileItsDestructionIsDelivered)
{
    // The handler runs while the window is being destroyed but still alive, so casting to its real
    // class and reading from it still works; after destroyWindow returns, the same cast fails.
    ASSERT_EQ(Run(R"lua(
        wm = CEGUI.WindowManager:getSingleton()
        rich = wm:createWindow('QXGame/GameMultiLine', '')
        rich:subscribeEvent('DestructionStarted', function(e)
            closingWidth = tolua.cast(CEGUI.toWindowEventArgs(e).window, 'QGUI::CGameMultiLine'):getDocWidth()
        end)
        wm:destroyWindow(rich)
    )lua"),
              "");
    EXPECT_EQ(Text("tostring(closingWidth > 0)"), "true");
    EXPECT_EQ(Error("tolua.cast(rich, 'QGUI::CGameMultiLine')"),
              "tolua.cast: cannot cast 'a destroyed window' to 'QGUI::CGameMultiLine'");
}

TEST_F(ScriptPackageTest, TheSixConstructorsAndTheNumericStringRule)
{
    // Each constructor form is exercised by argument count: name only, one key and value, nil
    // value, number value, two key-value pairs.
    ASSERT_EQ(Run(R"lua(
        local a = KeyValues:new_local("a")
        expect("1 name", a:GetName(), "a")
        local b = KeyValues:new_local("b", "k", "v")
        expect("2 type", b:GetDataType("k"), KeyValues.TYPE_STRING)
        expect("2 value", b:GetString("k"), "v")
        -- Wide texts reach the scripts as strings, so only nil selects the
        -- wide form (an empty wide text).
        local w = KeyValues:new_local("w", "k", nil)
        expect("3 type", w:GetDataType("k"), KeyValues.TYPE_WSTRING)
        expect("3 value", w:GetString("k"), "")
        local v = KeyValues:new_local("v", "k", b:GetWString("k"))
        expect("wide text as string", v:GetDataType("k"), KeyValues.TYPE_STRING)
        local c = KeyValues:new_local("c", "k", 5)
        expect("4 type", c:GetDataType("k"), KeyValues.TYPE_INT)
        expect("4 value", c:GetInt("k"), 5)
        local d = KeyValues:new_local("d", "k", "5")
        expect("numeric string type", d:GetDataType("k"), KeyValues.TYPE_INT)
        local e = KeyValues:new_local("e", "k", "abc")
        expect("text type", e:GetDataType("k"), KeyValues.TYPE_STRING)
        local f = KeyValues:new_local("f", "k1", "x", "k2", "y")
        expect("5 first", f:GetString("k1"), "x")
        expect("5 second", f:GetString("k2"), "y")
        local g = KeyValues:new_local("g", "k1", 1, "k2", "2")
        expect("6 types", g:GetDataType("k1") .. g:GetDataType("k2"), "22")
        expect("6 sum", g:GetInt("k1") + g:GetInt("k2"), 3)
        local h = KeyValues("h", "k", -5.9)
        expect("fraction dropped", h:GetInt("k"), -5)
        expect("call form", h:GetName(), "h")
        owned_local = a
        owned_call = h
        not_owned = KeyValues:new("n")
    )lua"),
              "");
    // new_local and the call form give script-owned trees; new does not.
    EXPECT_EQ(Failures(), "");
    EXPECT_TRUE(IsScriptOwned(L, Object("owned_local")));
    EXPECT_TRUE(IsScriptOwned(L, Object("owned_call")));
    EXPECT_FALSE(IsScriptOwned(L, Object("not_owned")));
    // The tree made with new is freed by hand, since the collector leaves it alone.
    EXPECT_EQ(Run("not_owned:deleteThis()"), "");
}

TEST_F(ScriptPackageTest, GettersGiveTheirDefaultsAndSettersCreateKeys)
{
    // Missing keys give the supplied default, or 0, "" or TYPE_NONE without one.
    ASSERT_EQ(Run(R"lua(
        local t = KeyValues("t")
        expect("own int", t:GetInt(), 0)
        expect("missing int", t:GetInt("missing", 9), 9)
        expect("missing text", t:GetString("missing", "x"), "x")
        expect("missing text, no default", t:GetString("missing"), "")
        expect("missing float", t:GetFloat("missing", 2.5), 2.5)
        expect("missing type", t:GetDataType("missing"), KeyValues.TYPE_NONE)
        expect("missing is empty", t:IsEmpty("missing"), true)

        t:SetInt("neg", -12)
        expect("int as text", t:GetString("neg"), "-12")
        expect("converted type", t:GetDataType("neg"), KeyValues.TYPE_STRING)
        t:SetFloat("f", 1.5)
        expect("float", t:GetFloat("f"), 1.5)
        expect("float as text", t:GetString("f"), "1.500000")
        t:SetString("s", "42abc")
        expect("leading digits", t:GetInt("s"), 42)
        t:SetInt("a/b", 7)
        expect("path", t:GetInt("a/b"), 7)
        expect("path parent", t:GetDataType("a"), KeyValues.TYPE_NONE)
        expect("node with keys", t:IsEmpty(), false)
        t:SetInt("big", 1e10)
        expect("out of range", t:GetInt("big"), -2147483648)

        expect("missing pointer", t:GetPtr("missing"), nil)
        expect("pointer of an int", t:GetPtr("a/b", t), nil)
        t:SetPtr("p", t)
        expect("pointer type", t:GetDataType("p"), KeyValues.TYPE_PTR)
        expect("pointer", t:GetPtr("p") ~= nil, true)

        t:SetString("u", "h\195\169llo")
        t:SetWString("w", t:GetWString("u"))
        expect("wide type", t:GetDataType("w"), KeyValues.TYPE_WSTRING)
        expect("wide round trip", t:GetString("w"), "h\195\169llo")
        t:SetWString("e", t:GetWString("nothing"))
        expect("empty wide default", t:GetString("e"), "")
    )lua"),
              "");
    EXPECT_EQ(Failures(), "");
}

TEST_F(ScriptPackageTest, FindKeyBySymbolAndByPathNavigationAndCopies)
{
    // FindKey with creation builds every missing level of a path; a number, or text that is a
    // number, is looked up as a name symbol.
    ASSERT_EQ(Run(R"lua(
        local t = KeyValues("t")
        local x = t:FindKey("x", true)
        expect("created", x:GetName(), "x")
        expect("by symbol", t:FindKey(x:GetNameSymbol()) == x, true)
        expect("by numeric text", t:FindKey(tostring(x:GetNameSymbol())) == x, true)
        expect("unknown symbol", t:FindKey(999999), nil)
        expect("missing path", t:FindKey("a/b/c"), nil)
        local c = t:FindKey("a/b/c", true)
        expect("path created", t:FindKey("a"):FindKey("b"):FindKey("c") == c, true)
        expect("empty path", t:FindKey("") == t, true)
        local n = t:CreateNewKey()
        expect("new key", n:GetName(), "1")

        local names = {}
        local k = t:GetFirstSubKey()
        while k do table.insert(names, k:GetName()) k = k:GetNextKey() end
        expect("sub-keys", table.concat(names, ","), "x,a,1")
        t:RemoveSubKey(x)
        expect("removed", t:GetFirstSubKey():GetName(), "a")
        x:deleteThis()

        t:SetInt("a/b/c", 4)
        local copy = t:MakeCopy()
        expect("copy", copy:GetInt("a/b/c"), 4)
        copy:deleteThis()
        t:Clear()
        expect("cleared", t:GetFirstSubKey(), nil)

        local base = KeyValues("base", "inherited", 5)
        t:ChainKeyValue(base)
        expect("chained", t:GetInt("inherited"), 5)
        t:ChainKeyValue(nil)
        expect("unchained", t:GetInt("inherited", -1), -1)

        local p = KeyValues:new("peer")
        t:SetNextKey(p)
        expect("peer", t:GetNextKey() == p, true)
        t:SetNextKey(nil)
        p:deleteThis()

        local l = KeyValues("l")
        expect("load", l:LoadFromBuffer(nil, '"root" { "a" "1" "b" { "c" "x" } }'), true)
        expect("loaded name", l:GetName(), "root")
        expect("loaded int", l:GetInt("a"), 1)
        expect("loaded path", l:GetString("b/c"), "x")
        local e = KeyValues("e")
        e:UsesEscapeSequences(true)
        e:LoadFromBuffer("e.txt", '"e" { "a" "x\\ty" }')
        expect("escapes", e:GetString("a"), "x\ty")
    )lua"),
              "");
    EXPECT_EQ(Failures(), "");
}

TEST_F(ScriptPackageTest, NodesTheScriptOwnsAreCollectedOnce)
{
    // Counted before the chunk so the check below measures only what the chunk leaves alive.
    const uint64_t before = LiveNodes();
    ASSERT_EQ(Run(R"lua(
        do
            local a = KeyValues:new_local("a")
            a:SetInt("x/y", 1)
            local b = KeyValues("b", "k", "v")
            kept = KeyValues:new("kept", "k", 1)
            local d = KeyValues("d", "k", 1)
            d:deleteThis()
        end
        collectgarbage("collect")
    )lua"),
              "");
    // Only the tree made with "new" is left; the one deleted by hand was not
    // freed a second time by the collector.
    EXPECT_EQ(LiveNodes(), before + 2);
    // "kept" is a root and its one sub-key, the two nodes above; freeing it by hand returns the
    // count to its starting value.
    ASSERT_EQ(Run("kept:deleteThis() kept = nil collectgarbage('collect')"), "");
    EXPECT_EQ(LiveNodes(), before);
}

// ---------------------------------------------------------------------------
// Panels and handles

TEST_F(ScriptPackageTest, HandlesStartEmptyAndComeFromTheModulesPool)
{
    // Handles from HandleBase:new come from the module's pool, each adding exactly
    // sizeof(HandleBase) bytes.
    const size_t poolBefore = QGUI::ModulePoolBytes();
    ASSERT_EQ(Run("h = HandleBase:new() expect('no panel', gui:QueryPanel(h), nil)"), "");
    EXPECT_EQ(Failures(), "");
    auto* handle = static_cast<HandleBase*>(Object("h"));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->value, 0u);
    EXPECT_EQ(QGUI::ModulePoolBytes(), poolBefore + sizeof(HandleBase));
    // A handle made with new is not the script's, so it must be deleted by hand.
    EXPECT_FALSE(IsScriptOwned(L, handle));
    // (The global goes too: tolua would hand its stale userdata to a new
    // handle at the same address.)
    ASSERT_EQ(Run("h:delete() h = nil collectgarbage('collect')"), "");
    EXPECT_EQ(QGUI::ModulePoolBytes(), poolBefore);

    // Owned handles are collected; one deleted by hand is not freed again.
    ASSERT_EQ(Run(R"lua(
        do
            local a = HandleBase:new_local()
            local b = HandleBase()
            local c = HandleBase()
            c:delete()
        end
        collectgarbage("collect")
    )lua"),
              "");
    // Owned handles go back to the pool when collected, and the one deleted by hand is not
    // returned a second time.
    EXPECT_EQ(QGUI::ModulePoolBytes(), poolBefore);
}

TEST_F(ScriptPackageTest, NamelessPanelsAreCreatedQueriedAttachedAndReleased)
{
    // Creating a nameless panel fills the handle with a non-zero value through which the panel is
    // queried later.
    ASSERT_EQ(Run(R"lua(
        h = HandleBase()
        p = gui:CreatePanel(h, nil)
        expect("panel", p ~= nil, true)
        expect("type", tolua.type(p), "QGUI::IPanel")
        expect("query", gui:QueryPanel(h) == p, true)
        h2 = HandleBase()
        gui:CreatePanel(h2, nil)
        expect("child", gui:AddToChildPanel(h, h2), true)
        expect("root", gui:AddPanelToRoot(h), true)
    )lua"),
              "");
    EXPECT_EQ(Failures(), "");
    auto* handle = static_cast<HandleBase*>(Object("h"));
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(handle->value, 0u);
    QGUI::IPanel* panel = gui->QueryPanel(handle);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Object("p"), static_cast<void*>(panel));
    CEGUI::Window* window = static_cast<QGUI::CPanel*>(panel)->GetWindow();
    ASSERT_NE(window, nullptr);
    // AddPanelToRoot puts the panel's window directly under the main object's root window.
    EXPECT_EQ(window->getParent(), gui->GetRootWindow());

    // A script's delete releases the panel through the pool, as ReleasePanel
    // does: the window goes, the slot is free, the script's references die.
    const size_t live = gui->GetPanelPool().liveCount();
    // q is taken before the delete; the delete ends every script reference to the panel, q
    // included.
    ASSERT_EQ(Run("q = gui:QueryPanel(h) p:delete() expect('released', gui:QueryPanel(h), nil)"), "");
    EXPECT_EQ(gui->GetPanelPool().liveCount(), live - 1);
    EXPECT_FALSE(CEGUI::WindowManager::getSingleton().isAlive(window));
    // The second reference now fails the self check instead of releasing the panel again.
    EXPECT_EQ(Error("q:delete()"), "invalid 'self' in function 'delete'");
    // Releasing the first panel leaves the second queryable; each must be released through its own
    // handle.
    ASSERT_EQ(Run(R"lua(
        gui:ReleasePanel(h)
        expect("child kept", gui:QueryPanel(h2) ~= nil, true)
        gui:ReleasePanel(h2)
        expect("child released", gui:QueryPanel(h2), nil)
    )lua"),
              "");
    EXPECT_EQ(Failures(), "");
    EXPECT_EQ(gui->QueryPanel(handle), nullptr);
    // Both panels are gone from the pool, two fewer live than before.
    EXPECT_EQ(gui->GetPanelPool().liveCount(), live - 2);
}

// ---------------------------------------------------------------------------
// Errors and invalid input

TEST_F(ScriptPackageTest, WrongArgumentsAndNullSelfRaiseTheBindingsErrors)
{
    // Argument numbers count self as #1, so the first explicit argument is #2.
    EXPECT_EQ(Error("gui:IsStatusOn('x')"),
              "error in function 'IsStatusOn'.\n     argument #2 is 'string'; 'number' expected.\n");
    EXPECT_EQ(Error("QGUI.CQGUI.IsStatusOn(nil, 1)"), "invalid 'self' in function 'IsStatusOn'");
    EXPECT_EQ(Error("KeyValues.GetName(nil)"), "invalid 'self' in function 'GetName'");
    EXPECT_EQ(Error("QGUI.CQGUI.SendKeyVal(nil, nil)"), "invalid 'self' in function 'SendKeyVal'");
    EXPECT_EQ(Error("KeyValues.deleteThis(nil)"), "invalid 'self' in function 'deleteThis'");
    // Every constructor form reports as "new"; an overloaded name reports
    // through the form registered first.
    EXPECT_EQ(Error("KeyValues:new({})"),
              "error in function 'new'.\n     argument #2 is 'table'; 'string' expected.\n");
    EXPECT_EQ(Error("KeyValues({})"),
              "error in function 'new'.\n     argument #2 is 'table'; 'string' expected.\n");
    EXPECT_EQ(Error("KeyValues('t'):FindKey({})"),
              "error in function 'FindKey'.\n     argument #2 is 'table'; 'string' expected.\n");
    // A missing trailing argument is reported as '[no object]' at its position, #4 counting self.
    EXPECT_EQ(Error("gui:playSoundEffect(0, 0)"),
              "error in function 'playSoundEffect'.\n     argument #4 is '[no object]'; 'string' expected.\n");
}

TEST_F(ScriptPackageTest, NumbersBecomeIntsByDroppingTheFraction)
{
    // Holding left shift in the default GUI context is what makes KEY_SHIFT_DOWN, value 3, report
    // as on.
    CEGUI::System::getSingleton().getDefaultGUIContext().injectKeyDown(CEGUI::Key::LeftShift);
    // "3" and 3.9 both become 3; values outside the int range and NaN make the status read as off.
    ASSERT_EQ(Run(R"lua(
        expect("shift", gui:IsStatusOn(QGUI.KEY_SHIFT_DOWN), true)
        expect("numeric text", gui:IsStatusOn("3"), true)
        expect("fraction", gui:IsStatusOn(3.9), true)
        expect("alt", gui:IsStatusOn(QGUI.KEY_ALT_DOWN), false)
        expect("huge", gui:IsStatusOn(1e300), false)
        expect("nan", gui:IsStatusOn(0/0), false)
        gui:playSoundEffect(1.9, -2.9, "click")
    )lua"),
              "");
    EXPECT_EQ(Failures(), "");
    ASSERT_FALSE(gui->GetSoundQueue().empty());
    const auto& sound = gui->GetSoundQueue().back();
    // 1.9 and -2.9 are cut toward zero, giving 1 and -2.
    EXPECT_EQ(sound.x, 1);
    EXPECT_EQ(sound.y, -2);
    EXPECT_EQ(sound.name, "click");
}

TEST_F(ScriptPackageTest, NilArgumentsGiveFalseNilOrNothing)
{
    // Each nil is refused with false or nil, or the call does nothing, rather than raising an
    // error.
    ASSERT_EQ(Run(R"lua(
        expect("SendKeyVal", gui:SendKeyVal(nil), false)
        expect("RecvKeyVal", gui:RecvKeyVal(nil), false)
        expect("LoadUIStyle", gui:LoadUIStyle(nil), false)
        expect("CreatePanel", gui:CreatePanel(nil, nil), nil)
        expect("CreatePanel named", gui:CreatePanel(nil, "panel"), nil)
        expect("QueryPanel", gui:QueryPanel(nil), nil)
        gui:ReleasePanel(nil)
        local h = HandleBase()
        gui:CreatePanel(h, nil)
        expect("AddToChildPanel", gui:AddToChildPanel(nil, nil), false)
        expect("AddToChildPanel child", gui:AddToChildPanel(h, nil), false)
        expect("AddToChildPanel parent", gui:AddToChildPanel(nil, h), false)
        expect("AddPanelToRoot", gui:AddPanelToRoot(nil), false)
        expect("ExecuteScpritFile", gui:ExecuteScpritFile(nil), false)
        gui:playSoundEffect(0, 0, nil)
        gui:ReleasePanel(h)

        local t = KeyValues(nil)
        expect("nameless", t:GetName(), "")
        t:SetName(nil)
        expect("FindKey", t:FindKey(nil) == t, true)
        t:RemoveSubKey(nil)
        t:SetNextKey(nil)
        t:ChainKeyValue(nil)
        expect("LoadFromBuffer", t:LoadFromBuffer(nil, nil), false)
        expect("LoadFromFile", t:LoadFromFile(nil, "a.txt"), false)
        expect("SaveToFile", t:SaveToFile(nil, "a.txt"), false)
        t:RecursiveSaveToFile(nil, 0)
        t:SetString("s", nil)
        expect("null text", t:GetString("s"), "")
        t:SetWString("w", nil)
        expect("null wide text", t:GetDataType("w"), KeyValues.TYPE_WSTRING)
        expect("missing with nil default", t:GetString("missing", nil), nil)
        expect("wide of nothing", t:GetWString(nil, nil) ~= nil, true)
        t:SetPtr("p", nil)
        expect("null pointer", t:GetPtr("p"), nil)
        t:UsesEscapeSequences(nil)
    )lua"),
              "");
    EXPECT_EQ(Failures(), "");
    // The sound call with a nil name did not queue a sound.
    EXPECT_TRUE(gui->GetSoundQueue().empty());
}

// ---------------------------------------------------------------------------
// Numbers as text under a locale with a decimal comma (a script sets it)

TEST_F(ScriptPackageTest, NumbersWrittenAsTextKeepTheirPointUnderACommaLocale)
{
    // The fake file system is exposed as a global so the script can pass it to SaveToFile and
    // LoadFromFile.
    tolua_pushusertype(L, static_cast<IBaseFileSystem*>(&fs), "IBaseFileSystem");
    lua_setglobal(L, "files");
    // The result is kept rather than asserted at once, so the locale is set back before any
    // assertion can end the test early.
    const std::string error = Run(R"lua(
        expect("comma locale", os.setlocale("de_DE.UTF-8", "numeric"), "de_DE.UTF-8")
        t = KeyValues("root")
        t:SetFloat("saved", 2.25)
        expect("saved", t:SaveToFile(files, "numbers.txt"), true)
        back = KeyValues("back")
        expect("loaded", back:LoadFromFile(files, "numbers.txt"), true)
        expect("reloaded", back:GetFloat("saved"), 2.25)
        t:SetFloat("f", 1.5)
        expect("text", t:GetString("f"), "1.500000")
        expect("text kept", t:GetFloat("f"), 1.5)
        t:SetFloat("w", -0.5)
        expect("wide text", t:GetWString("w"), "-0.500000")
        local windows = CEGUI.WindowManager:getSingleton()
        local bar = windows:createWindow("QXGame/PercentBar")
        bar:setProperty("Value", "0.75")
        expect("property text", bar:getProperty("Value"), "0.75")
        windows:destroyWindow(bar)
    )lua");
    // The numeric locale goes back to the C default for the rest of the process.
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_EQ(error, "");
    EXPECT_EQ(Failures(), "");
    // The saved file must hold the value with a point, "2.250000", even though it was written
    // under a comma locale.
    EXPECT_NE(fs.files["numbers.txt"].find("\t\"saved\"\t\t\"2.250000\"\n"), std::string::npos)
        << fs.files["numbers.txt"];
}

// ---------------------------------------------------------------------------
// Messages and who owns them

TEST_F(ScriptPackageTest, AnAcceptedMessageBelongsToTheEngineClient)
{
    // An accepted send hands the tree to the engine client, which records it in received.
    ASSERT_EQ(Run(R"lua(
        t = KeyValues("_KeyVal_Play_Sound", "_KeyVal_Sound_Name", "click")
        expect("accepted", gui:SendKeyVal(t), true)
    )lua"),
              "");
    EXPECT_EQ(Failures(), "");
    ASSERT_EQ(engine.received.size(), 1u);
    KeyValues* message = engine.received[0];
    // The script's reference died with the hand-over.
    EXPECT_EQ(Object("t"), nullptr);
    EXPECT_EQ(Error("t:GetName()"), "invalid 'self' in function 'GetName'");
    EXPECT_STREQ(message->GetName(), "_KeyVal_Play_Sound");
    EXPECT_STREQ(message->GetString("_KeyVal_Sound_Name"), "click");
    EXPECT_FALSE(IsScriptOwned(L, message));

    // The collector leaves it alone; the engine client frees it.
    const uint64_t live = LiveNodes();
    ASSERT_EQ(Run("t = nil collectgarbage('collect')"), "");
    EXPECT_EQ(LiveNodes(), live);
    message->deleteThis();
    engine.received.clear();
    // The message was a root and one sub-key, so freeing it drops the live count by two.
    EXPECT_EQ(LiveNodes(), live - 2);
}

TEST_F(ScriptPackageTest, ARefusedMessageStaysTheScripts)
{
    // The engine client still records the message but reports it refused, so ownership stays with
    // the script.
    engine.accept = false;
    ASSERT_EQ(Run(R"lua(
        t = KeyValues("_KeyVal_Play_Sound", "_KeyVal_Sound_Name", "click")
        expect("refused", gui:SendKeyVal(t), false)
        expect("still usable", t:GetString("_KeyVal_Sound_Name"), "click")
    )lua"),
              "");
    EXPECT_EQ(Failures(), "");
    ASSERT_EQ(engine.received.size(), 1u);
    EXPECT_TRUE(IsScriptOwned(L, engine.received[0]));
    const uint64_t live = LiveNodes();
    ASSERT_EQ(Run("t = nil collectgarbage('collect')"), "");
    // The list is emptied without deleting, since the collection above already freed the tree.
    engine.received.clear();  // the script's collector freed it
    // Again a root and one sub-key, two nodes.
    EXPECT_EQ(LiveNodes(), live - 2);
}

TEST_F(ScriptPackageWithoutEngineTest, AParsedMessageIsConsumedOnceAndAnUnknownOneIsNot)
{
    const uint64_t before = LiveNodes();
    // With no engine client, a message whose name a parser knows is consumed and destroyed by it,
    // whether the script owned it or not, and is reported as true.
    ASSERT_EQ(Run(R"lua(
        do
            local m = KeyValues("_KeyVal_UpdateTitle", "title", "x")
            expect("parsed", gui:RecvKeyVal(m), true)
            local s = KeyValues("_KeyVal_UpdateTitle")
            expect("sent to the parser", gui:SendKeyVal(s), true)
            local n = KeyValues:new("_KeyVal_UpdateTitle")
            expect("not owned", gui:RecvKeyVal(n), true)
            unknown = KeyValues("_KeyVal_Unknown", "k", "v")
            expect("no parser", gui:RecvKeyVal(unknown), false)
            expect("no parser either", gui:SendKeyVal(unknown), false)
        end
    )lua"),
              "");
    EXPECT_EQ(Failures(), "");
    // The parsers destroyed their messages; the unknown one is the script's.
    EXPECT_EQ(LiveNodes(), before + 2);
    EXPECT_TRUE(IsScriptOwned(L, Object("unknown")));
    ASSERT_EQ(Run("collectgarbage('collect')"), "");
    // The global still holds the unknown message, so a collection does not free it.
    EXPECT_EQ(LiveNodes(), before + 2);
    ASSERT_EQ(Run("unknown = nil collectgarbage('collect')"), "");
    // With the global cleared, the collector frees the unknown message and the count returns to
    // its start.
    EXPECT_EQ(LiveNodes(), before);
}
} // namespace
