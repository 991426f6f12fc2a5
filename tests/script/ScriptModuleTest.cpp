// The GUI library's script module on the script system's state: files,
// globals, chunks and named handlers; failures logged at their levels and
// never thrown; getGlobalString; the script system's calls through the GUI
// system; the localised texts.
#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include <tolua++.h>

#include "LocalizeString.h"
#include "ScriptTestSupport.h"

using qgui_test::GuiScriptTest;

namespace
{
// Short names for the two log levels the tests compare against.
const CEGUI::LoggingLevel kError = CEGUI::Errors;
const CEGUI::LoggingLevel kStandard = CEGUI::Standard;

// Fixture on the shared script test setup. SetUp clears the log so that no test counts lines from
// start-up.
class ScriptModule : public GuiScriptTest
{
protected:
    void SetUp() override
    {
        GuiScriptTest::SetUp();
        logger->Clear();
    }

    // Returns the log lines that start with "Unable to ", the prefix of the module's failure
    // messages, together with their levels.
    std::vector<qgui_test::RecordingLogger::Line> Unable() const
    {
        return logger->StartingWith("Unable to ");
    }
};

TEST_F(ScriptModule, ScriptGlobalResultsAndFailures)
{
    Run("function seven() return 7.8 end\n"
        "function none() end\n"
        "function fails() error('bad global') end\n"
        "notAFunction = 3");
    // The log is cleared and the stack height noted after the definitions. Only the calls below
    // are counted, and each must leave the stack as it found it.
    logger->Clear();
    const int top = lua_gettop(L);
    // 7.8 comes back as 7. A function returning nothing, a global that is a number and a function
    // that raises all give -1.
    EXPECT_EQ(module->executeScriptGlobal("seven"), 7);
    EXPECT_EQ(module->executeScriptGlobal("none"), -1);
    EXPECT_EQ(module->executeScriptGlobal("notAFunction"), -1);
    EXPECT_EQ(module->executeScriptGlobal("fails"), -1);
    EXPECT_EQ(lua_gettop(L), top);

    // The first two failures each log one line at Errors with a fixed text.
    EXPECT_EQ(logger->Count("Unable to get Lua global : 'none' return value as it's not a number",
                            kError),
              1);
    EXPECT_EQ(logger->Count("Unable to get Lua global: 'notAFunction' as name not represent a "
                            "global Lua function",
                            kError),
              1);
    // The raised error is logged as a head line, a blank line, then Lua's message containing the
    // error text.
    const auto evaluate = logger->StartingWith("Unable to evaluate Lua global: 'fails'\n\n");
    ASSERT_EQ(evaluate.size(), 1u);
    EXPECT_EQ(evaluate[0].level, kError);
    EXPECT_NE(evaluate[0].text.find("bad global\n"), std::string::npos);
}

TEST_F(ScriptModule, ScriptSystemRunsGlobalsThroughTheGuiSystem)
{
    Run("count = 0\nfunction tick() count = count + 1 return count end\nnumber = 5");
    logger->Clear();
    const int top = lua_gettop(L);
    // A thousand calls through the script system return the counter, 1 to 1000, without growing
    // the stack.
    for (int i = 1; i <= 1000; ++i)
        ASSERT_EQ(scripts->ExecuteScriptGlobal("tick"), i);
    EXPECT_EQ(lua_gettop(L), top);

    // Through the script system, a global that is not a function returns 1 and logs one Standard
    // line starting "ScriptError: ". A table and a missing name also return 1.
    EXPECT_EQ(scripts->ExecuteScriptGlobal("number"), 1);
    EXPECT_EQ(logger->Count("ScriptError: number' as name not represent a global Lua function",
                            kStandard),
              1);
    Run("tableGlobal = {}");
    EXPECT_EQ(scripts->ExecuteScriptGlobal("tableGlobal"), 1);
    EXPECT_EQ(scripts->ExecuteScriptGlobal("missing"), 1);
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(ScriptModule, ChunkFailuresAreLoggedAtStandardLevel)
{
    const int top = lua_gettop(L);
    // Three failures are tried: a syntax error, a runtime error with text, and one with a table as
    // its error object. None throws, none leaves anything on the stack, and each logs one line at
    // Standard.
    EXPECT_NO_THROW(module->executeString("this is not lua"));
    EXPECT_NO_THROW(module->executeString("error('runtime')"));
    EXPECT_NO_THROW(module->executeString("error({})"));
    EXPECT_EQ(lua_gettop(L), top);
    const auto lines = Unable();
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines)
        EXPECT_EQ(line.level, kStandard);
    EXPECT_EQ(lines[0].text.rfind("Unable to execute Lua script string: 'this is not lua'\n\n", 0),
              0u);
    EXPECT_NE(lines[1].text.find("runtime\n"), std::string::npos);
    // An error object that is not a string is logged with a fixed note instead of its text.
    EXPECT_EQ(lines[2].text, "Unable to execute Lua script string: 'error({})'\n\n"
                             "(error object is not a string)\n");
}

TEST_F(ScriptModule, ChunkWithNonAsciiTextRunsWhole)
{
    // U+4E2D U+6587 and U+00E9, as UTF-8.
    const CEGUI::String chunk(reinterpret_cast<const CEGUI::utf8*>(
        "greeting = '\xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9' after = 1"));
    // Reading after back as 1 shows that the chunk ran past the multi-byte text. The greeting must
    // come back byte for byte.
    module->executeString(chunk);
    EXPECT_TRUE(Unable().empty());
    lua_getglobal(L, "greeting");
    EXPECT_STREQ(lua_tostring(L, -1), "\xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9");
    lua_getglobal(L, "after");
    EXPECT_EQ(lua_tonumber(L, -1), 1);
    lua_pop(L, 2);
}

TEST_F(ScriptModule, StringBufferUsesOnlyItsLength)
{
    // No terminator inside the given length: the name and the log stop there.
    const char buffer[] = {'e', 'r', 'r', 'o', 'r', '(', '1', ')', '?', '?'};
    // Only the first 8 bytes, "error(1)", are run and named in the log; the two bytes after them
    // are not read.
    module->executeStringBuffer(buffer, 8);
    const auto lines = Unable();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text.rfind("Unable to execute Lua script string: 'error(1)'\n\n", 0), 0u);
    // A null buffer of length 0 adds no log line.
    module->executeStringBuffer(nullptr, 0);
    EXPECT_EQ(Unable().size(), 1u);
}

TEST_F(ScriptModule, GetGlobalStringLooksUpTheKeyLessItsFirstCharacter)
{
    Run("hello = 'Hello'\nanswer = 42\naTable = {}\nhalf = 0.5");
    const int top = lua_gettop(L);
    // The key without its first character is looked up. Strings come back as they are and numbers
    // as text, so 42 gives "42" and 0.5 gives "0.5".
    EXPECT_STREQ(module->getGlobalString("#hello"), "Hello");
    EXPECT_STREQ(module->getGlobalString("#answer"), "42");
    EXPECT_STREQ(module->getGlobalString("#half"), "0.5");
    const char* nilKey = "#nothing";
    // For a nil or table global, the call returns the very pointer it was given, compared by
    // address. The empty key and null behave the same way.
    EXPECT_EQ(module->getGlobalString(nilKey), nilKey);
    const char* tableKey = "#aTable";
    EXPECT_EQ(module->getGlobalString(tableKey), tableKey);
    const char* empty = "";
    EXPECT_EQ(module->getGlobalString(empty), empty);
    EXPECT_EQ(module->getGlobalString(nullptr), nullptr);
    EXPECT_EQ(lua_gettop(L), top);
    // Called for every "#" text: nothing may pile up on the stack.
    for (int i = 0; i < 100000; ++i)
        module->getGlobalString("#hello");
    // After 100000 lookups the stack must be where it was.
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(ScriptModule, LocalizeStringUsesTheModulesGlobals)
{
    Run("title = 'Inventory'\ncount = 3");
    // With no module set, LocalizeString returns its input. With this module, "#" keys read
    // globals, while a missing global or a key without "#" comes back unchanged and the empty text
    // stays empty.
    QGUI::SetLocalizeScriptModule(nullptr);
    EXPECT_EQ(CEGUI::LocalizeString("#title"), "#title");
    QGUI::SetLocalizeScriptModule(module);
    EXPECT_EQ(CEGUI::LocalizeString("#title"), "Inventory");
    EXPECT_EQ(CEGUI::LocalizeString("#count"), "3");
    EXPECT_EQ(CEGUI::LocalizeString("#missing"), "#missing");
    EXPECT_EQ(CEGUI::LocalizeString("title"), "title");
    EXPECT_EQ(CEGUI::LocalizeString(""), "");
    // The module is unset again so the localiser points at no module after this test.
    QGUI::SetLocalizeScriptModule(nullptr);
}

TEST_F(ScriptModule, NamedHandlersFollowDottedNames)
{
    Run("ui = {panel = {}}\n"
        "function ui.panel.onClick(e) clicked = (e ~= nil) end\n"
        "function plain(e) plainRan = true end");
    CEGUI::EventArgs args;
    const int top = lua_gettop(L);
    // The dotted name is followed table by table down to ui.panel.onClick. Both handlers return
    // true and receive a non-nil argument, which the script checks afterwards.
    EXPECT_TRUE(module->executeScriptedEventHandler("ui.panel.onClick", args));
    EXPECT_TRUE(module->executeScriptedEventHandler("plain", args));
    EXPECT_EQ(lua_gettop(L), top);
    Run("assert(clicked == true and plainRan == true)");
}

TEST_F(ScriptModule, MissingHandlerNamesRaiseScriptExceptions)
{
    Run("ui = {value = 1}");
    CEGUI::EventArgs args;
    const int top = lua_gettop(L);
    // An unknown global, a path through a number and a missing field each throw ScriptException.
    // The stack is still balanced afterwards.
    EXPECT_THROW(module->executeScriptedEventHandler("noHandler", args), CEGUI::ScriptException);
    EXPECT_THROW(module->executeScriptedEventHandler("ui.value.f", args), CEGUI::ScriptException);
    EXPECT_THROW(module->executeScriptedEventHandler("ui.none", args), CEGUI::ScriptException);
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(ScriptModule, FailingHandlerIsLoggedOnceAndCountsAsHandled)
{
    Run("function bad(e) error('handler broke') end");
    logger->Clear();
    CEGUI::EventArgs args;
    const int top = lua_gettop(L);
    // A handler that raises still counts as handled, for named and window handlers alike. Each
    // failure logs one line at Errors with the handler name and the error text.
    EXPECT_TRUE(module->executeScriptedEventHandler("bad", args));
    CEGUI::Window* window = NewWindow("w");
    EXPECT_TRUE(module->executeWindowEventHandler("bad", *window));
    EXPECT_EQ(lua_gettop(L), top);
    const auto lines = Unable();
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines)
    {
        EXPECT_EQ(line.level, kError);
        EXPECT_EQ(line.text.rfind("Unable to evaluate the Lua event handler: 'bad'\n\n", 0), 0u);
        EXPECT_NE(line.text.find("handler broke\n"), std::string::npos);
    }
}

TEST_F(ScriptModule, WindowHandlerReceivesTheWindow)
{
    Run("function onWindow(w) seenName = w:getName() end");
    CEGUI::Window* window = NewWindow("seen");
    // The window handler receives the window itself, and the script reads its name back.
    EXPECT_TRUE(module->executeWindowEventHandler("onWindow", *window));
    Run("assert(seenName == 'seen')");
}

TEST_F(ScriptModule, StockBindingTextsGetOneReplacementPerRefusedByte)
{
    // Sequences cut at the end, a byte that starts none, an over-long "/";
    // a well-formed text passes as it is; nil is no text.
    Run(R"lua(
        local wm = CEGUI.WindowManager:getSingleton()
        stock = wm:createWindow("DefaultWindow", "n\192\175")
        stock:setText("ab\226\130")
        stock:setProperty("TooltipText", "a\255b")
        cut = CEGUI.String("x\240\159\152")
        whole = CEGUI.String("\228\184\173")
        -- nil where a text goes is refused; nil for no object still passes.
        local ok, m = pcall(stock.setText, stock, nil)
        nilText = not ok and m:match("argument #2 is 'nil'; 'string' expected") ~= nil
        local ok2, m2 = pcall(stock.setProperty, stock, "Text", nil)
        nilValue = not ok2 and m2:match("argument #3 is 'nil'; 'string' expected") ~= nil
        local ctx = CEGUI.System:getSingleton():getDefaultGUIContext()
        ctx:setRootWindow(stock)
        ctx:setRootWindow(nil)
        noRoot = ctx:getRootWindow() == nil
    )lua");
    // The script set three flags: a nil text was refused with its argument number, a nil value was
    // refused too, and setRootWindow(nil) cleared the root.
    Run("assert(nilText and nilValue and noRoot)");
    // Reads the object behind a global's userdata, then pops it, so the stack stays balanced.
    const auto global = [this](const char* name) {
        lua_getglobal(L, name);
        void* object = tolua_tousertype(L, -1, nullptr);
        lua_pop(L, 1);
        return object;
    };
    const auto* stock = static_cast<CEGUI::Window*>(global("stock"));
    const auto* cut = static_cast<CEGUI::String*>(global("cut"));
    const auto* whole = static_cast<CEGUI::String*>(global("whole"));
    ASSERT_TRUE(stock && cut && whole);
    // r is what is put in for each refused byte. The name's two bytes after n give two r, the cut
    // sequence in the text gives two, the lone byte in the tooltip gives one, and the three-byte
    // cut in cut gives three. whole is well formed and stays unchanged.
    const std::string r = "\xEF\xBF\xBD";
    EXPECT_EQ(stock->getName().c_str(), "n" + r + r);
    EXPECT_EQ(stock->getText().c_str(), "ab" + r + r);
    EXPECT_EQ(stock->getTooltipText().c_str(), "a" + r + "b");
    EXPECT_EQ(cut->c_str(), "x" + r + r + r);
    EXPECT_STREQ(whole->c_str(), "\xE4\xB8\xAD");
}

TEST_F(ScriptModule, StockBindingNilIsNoObjectWhereAFormTakesOneElseRefused)
{
    // Overloads with a text form: tolua tries the last declared first.
    Run(R"lua(
        local wm = CEGUI.WindowManager:getSingleton()
        local w = wm:createWindow("DefaultWindow", "nils")
        local ctx = CEGUI.System:getSingleton():getDefaultGUIContext()
        local cursor = ctx:getMouseCursor()
        nilTree, nilItem = CEGUI.createTreeItem("t"), CEGUI.createListboxTextItem("i")
        local tree, item = nilTree, nilItem
        local drag = tolua.cast(wm:createWindow("DragContainer", "drag"), "CEGUI::DragContainer")
        local renderer = CEGUI.System:getSingleton():getRenderer()
        local anims = CEGUI.AnimationManager:getSingleton()
        local noObject = {
            function() w:setFont(nil) end, function() w:setMouseCursor(nil) end,
            function() cursor:setImage(nil) end, function() cursor:setDefaultImage(nil) end,
            function() tree:setFont(nil) end, function() item:setSelectionBrushImage(nil) end,
            function() ctx:setDefaultFont(nil) end, function() item:setFont(nil) end,
            function() drag:setDragCursorImage(nil) end,
        }
        local refused = {
            {2, function() w:destroyChild(nil) end},
            {2, function() CEGUI.ImageManager:getSingleton():destroy(nil) end},
            {2, function() renderer:destroyTexture(nil) end},
            {4, function() renderer:createTexture("n", "x.tga", nil) end},
            {2, function() anims:destroyAnimation(nil) end},
            {2, function() anims:instantiateAnimation(nil) end},
            {1, function() CEGUI.createListboxTextItem(nil) end},
            {2, function() w:setText(nil) end},
        }
        bad = ""
        for i, call in ipairs(noObject) do
            local ok, m = pcall(call)
            if not ok then bad = bad .. "no object " .. i .. ": " .. m .. "\n" end
        end
        for i, c in ipairs(refused) do
            local ok, m = pcall(c[2])
            if ok or not m:find("argument #" .. c[1] .. " is 'nil'; 'string' expected", 1, true) then
                bad = bad .. "refused " .. i .. ": " .. tostring(m) .. "\n"
            end
        end
        wm:destroyWindow(w)
        wm:destroyWindow(drag)
        CEGUI.WindowManager:getSingleton():cleanDeadPool()
    )lua");
    // The items the script made through the create functions are read back through their globals
    // and deleted here.
    lua_getglobal(L, "nilTree");
    delete static_cast<CEGUI::TreeItem*>(tolua_tousertype(L, -1, nullptr));
    lua_getglobal(L, "nilItem");
    delete static_cast<CEGUI::ListboxTextItem*>(tolua_tousertype(L, -1, nullptr));
    // bad gets a line for each no-object call that raised and each refused call that passed or
    // named the wrong argument, so it must be empty. The pop removes the three values pushed.
    lua_getglobal(L, "bad");
    EXPECT_STREQ(lua_tostring(L, -1), "");
    lua_pop(L, 3);
}

TEST_F(ScriptModule, DestroyingTheModuleLeavesTheStateUsable)
{
    Run("function keep() return 11 end");
    // The GUI system is destroyed first, then the module, with one bindings line logged. The Lua
    // state outlives both: it loses the CEGUI table but keep can still be called through the
    // script system.
    CEGUI::System::destroy();
    delete module;
    module = nullptr;
    EXPECT_EQ(logger->Count("---- Destroying Lua bindings ----", kStandard), 1);
    Run("assert(CEGUI == nil)");
    EXPECT_EQ(scripts->CallGlobalNumber("keep", 0), 11);
    // TearDown expects a GUI system.
    module = new QGUI::LuaScriptModule(L);
    // A new module on the same state and a new system follow, and exactly one creating line must
    // be logged.
    CEGUI::System::create(*renderer, nullptr, nullptr, nullptr, module);
    EXPECT_EQ(logger->Count("---- Creating Lua bindings ----", kStandard), 1);
}

// --- script files --------------------------------------------------------------

class ScriptFiles : public ScriptModule
{
protected:
    void SetUp() override
    {
        ScriptModule::SetUp();
        // mkdtemp fills the X's in place, so pattern becomes the new directory's path. The
        // lua_scripts group is pointed at it and made the default group.
        char pattern[] = "/tmp/qgui_script_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        auto* provider = static_cast<CEGUI::DefaultResourceProvider*>(
            CEGUI::System::getSingleton().getResourceProvider());
        provider->setResourceGroupDirectory("lua_scripts", dir);
        CEGUI::ScriptModule::setDefaultResourceGroup("lua_scripts");
    }
    void TearDown() override
    {
        // Written files are removed before the directory, because rmdir removes only an empty one.
        // The default group is reset before the base TearDown.
        for (const std::string& file : files)
            std::remove(file.c_str());
        rmdir(dir.c_str());
        CEGUI::ScriptModule::setDefaultResourceGroup("");
        ScriptModule::TearDown();
    }
    void Write(const std::string& name, const std::string& text)
    {
        const std::string path = dir + "/" + name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before any test reads it.
        std::ofstream(path) << text;
        files.push_back(path);
    }

    std::string dir;
    std::vector<std::string> files;
};

TEST_F(ScriptFiles, FileFromTheDefaultGroupRuns)
{
    Write("good.lua", "fileRan = 'yes'\nreturn 1, 2, 3");
    const int top = lua_gettop(L);
    // The three values the chunk returns must not stay on the stack, and no ScriptError line may
    // be logged.
    EXPECT_TRUE(scripts->ExecuteScriptFile("good.lua"));
    EXPECT_EQ(lua_gettop(L), top);
    Run("assert(fileRan == 'yes')");
    EXPECT_TRUE(logger->StartingWith("ScriptError").empty());
}

TEST_F(ScriptFiles, FailingFilesAreLoggedAtErrorLevel)
{
    Write("syntax.lua", "this is not lua");
    Write("runtime.lua", "error('file failed')");
    const int top = lua_gettop(L);
    // An empty group name and the named group both reach the temporary directory. Each failure
    // logs one line, the syntax one at Errors.
    EXPECT_NO_THROW(module->executeScriptFile("syntax.lua", ""));
    EXPECT_NO_THROW(module->executeScriptFile("runtime.lua", "lua_scripts"));
    EXPECT_EQ(lua_gettop(L), top);
    const auto lines = Unable();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text.rfind("Unable to execute Lua script file: 'syntax.lua'\n\n", 0), 0u);
    EXPECT_EQ(lines[0].level, kError);
    EXPECT_EQ(lines[1].text.rfind("Unable to execute Lua script file: 'runtime.lua'\n\n", 0), 0u);
    EXPECT_NE(lines[1].text.find("file failed\n"), std::string::npos);
}

TEST_F(ScriptFiles, MissingFileReachesTheScriptSystemWhichLogsIt)
{
    // Called directly, the module lets the exception for a missing file through. The script system
    // catches it, returns false and logs it once, and a null name also returns false.
    EXPECT_THROW(module->executeScriptFile("absent.lua", ""), CEGUI::Exception);
    logger->Clear();
    EXPECT_FALSE(scripts->ExecuteScriptFile("absent.lua"));
    // The provider's exception, logged once.
    EXPECT_EQ(logger->StartingWith("ScriptError: ").size(), 1u);
    EXPECT_FALSE(scripts->ExecuteScriptFile(nullptr));
}

TEST_F(ScriptFiles, ScriptSubscribesAHandlerThatRuns)
{
    Write("panel.lua",
          "local wm = CEGUI.WindowManager:getSingleton()\n"
          "local root = wm:createWindow('DefaultWindow', 'root')\n"
          "CEGUI.System:getSingleton():getDefaultGUIContext():setRootWindow(root)\n"
          "root:subscribeEvent('Custom', function(e)\n"
          "  handled = CEGUI.toWindowEventArgs(e).window:getName()\n"
          "end)\n");
    // The file subscribes a handler on the root it sets. Firing the event runs the handler with
    // the root window, and the args come back marked handled.
    EXPECT_TRUE(scripts->ExecuteScriptFile("panel.lua"));
    EXPECT_TRUE(Unable().empty());
    CEGUI::Window* root = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow();
    ASSERT_NE(root, nullptr);
    CEGUI::WindowEventArgs args(root);
    root->fireEvent("Custom", args);
    Run("assert(handled == 'root')");
    EXPECT_EQ(args.handled, 1u);
}
} // namespace
