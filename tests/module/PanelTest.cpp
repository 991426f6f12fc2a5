/*
 * Loads a small test skin (scheme T with its looks and imageset) plus one-window layouts and Lua
 * scripts into the fake file system. It then drives panels through the main object: handles, the
 * panel pool, per-name scripts and creation globals, missing or broken files, sounds, the Escape
 * close stack, sheets and the rules for attaching. A handle holds its pool slot in the low 16 bits
 * and a serial in the high 16, and it names a panel only while that serial matches the slot's.
 * SetUp runs the base fixture first, then loads the scheme and defines the Lua callbacks the
 * module calls by name. Results are read from Lua globals, the logger, the sound queue and the
 * fake renderer's draw list.
 */
#include "GuiFixture.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Maps three window types onto CEGUI's core frame window, title bar and push button, each drawn
// with its T look.
const char* kScheme = R"(<?xml version="1.0" ?>
<GUIScheme version="5" name="T">
  <Imageset filename="T.imageset" />
  <LookNFeel filename="T.looknfeel" />
  <WindowRendererSet filename="CEGUICoreWindowRendererSet" />
  <FalagardMapping windowType="T/FrameWindow" targetType="CEGUI/FrameWindow" renderer="Core/FrameWindow" lookNFeel="T/FrameWindow" />
  <FalagardMapping windowType="T/Titlebar" targetType="CEGUI/Titlebar" renderer="Core/Titlebar" lookNFeel="T/Titlebar" />
  <FalagardMapping windowType="T/Button" targetType="CEGUI/PushButton" renderer="Core/Button" lookNFeel="T/Button" />
</GUIScheme>)";

// An Area anchored at the top left with the given width and height. w and h are the inner text of
// a Dim's element, written without angle brackets.
#define T_AREA(w, h)                                                                   \
    "<Area><Dim type=\"LeftEdge\"><AbsoluteDim value=\"0\" /></Dim>"                   \
    "<Dim type=\"TopEdge\"><AbsoluteDim value=\"0\" /></Dim>"                          \
    "<Dim type=\"Width\"><" w " /></Dim><Dim type=\"Height\"><" h " /></Dim></Area>"
// The parent's full width and height.
#define T_FULL T_AREA("UnifiedDim scale=\"1\" type=\"Width\"", "UnifiedDim scale=\"1\" type=\"Height\"")
#define T_STATES(...) __VA_ARGS__
// The title bar's picture in one colour.
#define T_BAR(colour)                                                                  \
    "<Layer><Section section=\"bar\"><Colours topLeft=\"" colour "\" topRight=\"" colour   \
    "\" bottomLeft=\"" colour "\" bottomRight=\"" colour "\" /></Section></Layer>"

// Title bars are drawn in these colours while their frame is active and
// while it is not.
const uint32_t kActiveBar = 0xFF00A000;
const uint32_t kInactiveBar = 0xFFA00000;

// The frame window turns off its own rendering surface. It places a 20-pixel title bar across its
// full width and a 16 by 16 close button. The title bar stretches the T/Bar image in one colour
// per state, so active and inactive bars differ only by colour, while buttons and frames draw
// nothing.
const char* kLooks = "<?xml version=\"1.0\" ?><Falagard version=\"7\">"
    "<WidgetLook name=\"T/Button\"><StateImagery name=\"Normal\" /><StateImagery name=\"Hover\" />"
    "<StateImagery name=\"Pushed\" /><StateImagery name=\"PushedOff\" /><StateImagery name=\"Disabled\" /></WidgetLook>"
    "<WidgetLook name=\"T/Titlebar\"><ImagerySection name=\"bar\"><ImageryComponent>" T_FULL
    "<Image name=\"T/Bar\" /><VertFormat type=\"Stretched\" /><HorzFormat type=\"Stretched\" />"
    "</ImageryComponent></ImagerySection>"
    "<StateImagery name=\"Active\">" T_BAR("FF00A000") "</StateImagery>"
    "<StateImagery name=\"Inactive\">" T_BAR("FFA00000") "</StateImagery>"
    "<StateImagery name=\"Disabled\" /></WidgetLook>"
    "<WidgetLook name=\"T/FrameWindow\">"
    "<Property name=\"AutoRenderingSurface\" value=\"false\" />"
    "<NamedArea name=\"ClientWithTitleWithFrame\">" T_FULL "</NamedArea>"
    "<NamedArea name=\"ClientWithTitleNoFrame\">" T_FULL "</NamedArea>"
    "<NamedArea name=\"ClientNoTitleWithFrame\">" T_FULL "</NamedArea>"
    "<NamedArea name=\"ClientNoTitleNoFrame\">" T_FULL "</NamedArea>"
    "<Child type=\"T/Titlebar\" nameSuffix=\"__auto_titlebar__\">" T_AREA("UnifiedDim scale=\"1\" type=\"Width\"", "AbsoluteDim value=\"20\"") "</Child>"
    "<Child type=\"T/Button\" nameSuffix=\"__auto_closebutton__\">" T_AREA("AbsoluteDim value=\"16\"", "AbsoluteDim value=\"16\"") "</Child>"
    "<StateImagery name=\"ActiveWithTitleWithFrame\" /><StateImagery name=\"InactiveWithTitleWithFrame\" />"
    "<StateImagery name=\"DisabledWithTitleWithFrame\" /><StateImagery name=\"ActiveWithTitleNoFrame\" />"
    "<StateImagery name=\"InactiveWithTitleNoFrame\" /><StateImagery name=\"DisabledWithTitleNoFrame\" />"
    "<StateImagery name=\"ActiveNoTitleWithFrame\" /><StateImagery name=\"InactiveNoTitleWithFrame\" />"
    "<StateImagery name=\"DisabledNoTitleWithFrame\" /><StateImagery name=\"ActiveNoTitleNoFrame\" />"
    "<StateImagery name=\"InactiveNoTitleNoFrame\" /><StateImagery name=\"DisabledNoTitleNoFrame\" />"
    "</WidgetLook></Falagard>";

// Wraps one Window element of the given type and name in a layout document, with inner written
// inside it as is.
std::string Layout(const char* type, const char* name, const char* inner = "")
{
    return std::string("<?xml version=\"1.0\" ?><GUILayout version=\"4\"><Window type=\"") + type +
           "\" name=\"" + name + "\">" + inner + "</Window></GUILayout>";
}

// Gives each test the T skin, layouts named after panels, and the Lua callbacks the module looks
// up by name.
struct PanelTest : GuiFixture
{
    void addFiles() override
    {
        // Keys use backslashes and the module's resource folders, matching the paths the module
        // asks the fake file system for.
        fs.files["resource\\UI\\schemes\\T.scheme"] = kScheme;
        fs.files["resource\\UI\\looknfeel\\T.looknfeel"] = kLooks;
        fs.files["resource\\UI\\imagesets\\T.imageset"] =
            "<?xml version=\"1.0\" ?><Imageset version=\"2\" name=\"T\" imagefile=\"T.tga\" autoScaled=\"false\">"
            "<Image name=\"Bar\" xPos=\"0\" yPos=\"0\" width=\"8\" height=\"8\" /></Imageset>";
        fs.files["resource\\UI\\layouts\\Bag.layout"] = Layout("T/FrameWindow", "BagWnd");
        fs.files["resource\\UI\\layouts\\Box.layout"] = Layout("T/FrameWindow", "BoxWnd");
        fs.files["resource\\UI\\layouts\\Chest.layout"] = Layout("T/FrameWindow", "ChestWnd");
        fs.files["resource\\UI\\layouts\\Own.layout"] =
            Layout("T/FrameWindow", "OwnWnd", "<Event name=\"CloseClicked\" function=\"own_close\" />");
        fs.files["resource\\UI\\layouts\\Plain.layout"] = Layout("DefaultWindow", "PlainWnd");
        // Cut off in the middle of an element, so parsing fails and the Broken panel gets no
        // window.
        fs.files["resource\\UI\\layouts\\Broken.layout"] = "<GUILayout version=\"4\"><Window";
        // The window name is not ASCII; the sound test checks how it reaches the engine.
        fs.files["resource\\UI\\layouts\\Sack.layout"] = Layout("DefaultWindow", "\xE4\xB8\xAD");
        // Two frame windows side by side.
        const auto placed = [](const char* x) {
            return std::string("<Property name=\"Size\" value=\"{{0,200},{0,100}}\" />"
                               "<Property name=\"Position\" value=\"{{0,") + x + "},{0,0}}\" />";
        };
        fs.files["resource\\UI\\layouts\\Left.layout"] = Layout("T/FrameWindow", "LeftWnd", placed("0").c_str());
        fs.files["resource\\UI\\layouts\\Right.layout"] = Layout("T/FrameWindow", "RightWnd", placed("300").c_str());
        // Empty scripts for these names keep the module from warning about a missing script.
        // Missing has a script but no layout, and NoScript has a layout but no script.
        for (const char* name : {"Box", "Chest", "Own", "Plain", "Missing", "Sack", "Left", "Right"})
            fs.files[std::string("resource\\UI\\lua_scripts\\") + name + ".lua"] = "";
        fs.files["resource\\UI\\layouts\\Faulty.layout"] = Layout("T/FrameWindow", "FaultyWnd");
        // Counts its runs and then raises an error, so each run fails after its first statement.
        fs.files["resource\\UI\\lua_scripts\\Faulty.lua"] = "faulty_runs = (faulty_runs or 0) + 1 error('faulty')";
        fs.files["resource\\UI\\layouts\\NoScript.layout"] = Layout("DefaultWindow", "NoScriptWnd");
        // A panel named in UTF-8 (U+888B), with a script that names its
        // creation global through the globals table.
        fs.files["resource\\UI\\layouts\\\xE8\xA2\x8B.layout"] = Layout("DefaultWindow", "SackWnd");
        fs.files["resource\\UI\\lua_scripts\\\xE8\xA2\x8B.lua"] =
            "sack_runs = (sack_runs or 0) + 1 _G['\xE8\xA2\x8B_on_create'] = function() sack_creates = 1 end";
        // Counts both the script's own runs and the calls the module makes to its creation global.
        fs.files["resource\\UI\\lua_scripts\\Bag.lua"] =
            "bag_runs = (bag_runs or 0) + 1 function Bag_on_create() bag_creates = (bag_creates or 0) + 1 end";
    }
    void SetUp() override
    {
        // The base fixture runs first; loading T.scheme after it relies on the files addFiles has
        // put in place.
        GuiFixture::SetUp();
        CEGUI::SchemeManager::getSingleton().createFromFile("T.scheme");
        // Callbacks the module calls by name. gFn_get_window_sound names each window sound as
        // name_state, such as BagWnd_on. on_close_self records a closed window's name. own_close
        // is the Own layout's CloseClicked handler. gFn_capture_frame_window_visible counts
        // visibility reports. panel_oper_system counts hand-overs when Escape has nothing to
        // close.
        ASSERT_EQ(run("sounds = '' closed = '' sys = 0 shown = 0 "
                      "function gFn_get_window_sound(name, state) return name .. '_' .. state end "
                      "function on_close_self(e) closed = closed .. tolua.cast(e, 'const CEGUI::WindowEventArgs').window:getName() .. ';' end "
                      "function own_close(e) end "
                      "function gFn_capture_frame_window_visible(e) shown = shown + 1 end "
                      "function panel_oper_system() sys = sys + 1 return 0 end"),
                  "");
    }
    // Reaches the panel object behind a handle through the pool, which the main object exposes
    // only as const.
    QGUI::CPanel* panelOf(const HandleBase& h) { return const_cast<QGUI::PanelHandlePool&>(gui->GetPanelPool()).get(h); }
    // Sends Escape as a key release; the result is whether the module handled it.
    bool escape() { return gui->ProcessMessage(nullptr, WM_KEYUP, VK_ESCAPE, 0); }
};

TEST_F(PanelTest, HandlesCarrySlotAndSerial)
{
    // The root panel took slot 0 with serial 1 at start-up.
    EXPECT_EQ(gui->GetRootPanelHandle()->value, 0x10000u);
    HandleBase a, b, c;
    ASSERT_NE(gui->CreatePanel(&a, nullptr), nullptr);
    ASSERT_NE(gui->CreatePanel(&b, ""), nullptr);
    // Serials count up across the pool. a takes slot 1 with serial 2, so (2 << 16) | 1 = 0x20001,
    // and b takes slot 2 with serial 3.
    EXPECT_EQ(a.value, (2u << 16) | 1u);
    EXPECT_EQ(b.value, (3u << 16) | 2u);
    EXPECT_TRUE(gui->IsPanelValid(&a));

    // Released slots are reused last-released first; old handles go stale.
    HandleBase oldA = a;
    gui->ReleasePanel(&a);
    gui->ReleasePanel(&b);
    EXPECT_FALSE(gui->IsPanelValid(&oldA));
    EXPECT_EQ(gui->QueryPanel(&oldA), nullptr);
    gui->CreatePanel(&c, nullptr);
    // b was released last, so its slot 2 comes back first and a's slot 1 follows. oldA still
    // fails, because that slot's serial has moved on.
    EXPECT_EQ(c.value & 0xFFFF, 2u);
    gui->CreatePanel(&a, nullptr);
    EXPECT_EQ(a.value & 0xFFFF, 1u);
    EXPECT_EQ(gui->QueryPanel(&oldA), nullptr);

    // Zero, null and foreign handles name no panel.
    HandleBase zero, foreign;
    // A handle whose serial and slot were never issued together.
    foreign.value = (7u << 16) | 999u;
    EXPECT_EQ(gui->QueryPanel(&zero), nullptr);
    EXPECT_EQ(gui->QueryPanel(nullptr), nullptr);
    EXPECT_EQ(gui->QueryPanel(&foreign), nullptr);
    EXPECT_FALSE(gui->IsPanelValid(nullptr));
    EXPECT_FALSE(gui->ShowPanel(&foreign, true));
    EXPECT_FALSE(gui->AddPanelToRoot(nullptr));
    EXPECT_FALSE(gui->AddToChildPanel(&c, &foreign));
    gui->ReleasePanel(nullptr);
    gui->HidePanel(&zero);
    // A null handle pointer creates nothing, even with a valid name.
    EXPECT_EQ(gui->CreatePanel(nullptr, "Bag"), nullptr);
}

TEST_F(PanelTest, AFullPoolRefusesNewPanels)
{
    // A pool of its own, apart from the module's, so all kMaxSlots slots can be filled.
    QGUI::PanelHandlePool pool;
    HandleBase h;
    for (uint32_t i = 0; i < QGUI::PanelHandlePool::kMaxSlots; ++i)
        ASSERT_NE(pool.allocate(h), nullptr);
    const HandleBase last = h;
    // Allocating from a full pool fails and leaves the handle argument unchanged.
    EXPECT_EQ(pool.allocate(h), nullptr);
    EXPECT_EQ(h.value, last.value);  // no wrapped handle aliasing a live panel
    EXPECT_TRUE(pool.isValid(last));
    pool.release(last);
    EXPECT_NE(pool.allocate(h), nullptr);
    // Releasing the last slot makes it the next one handed out.
    EXPECT_EQ(h.value & 0xFFFF, last.value & 0xFFFF);
}

TEST_F(PanelTest, WindowSoundsReachTheGameConvertedOnce)
{
    HandleBase h;
    ASSERT_NE(gui->CreatePanel(&h, "Sack"), nullptr);
    gui->Update();
    ASSERT_EQ(engine.received.size(), 1u);
    // One message, for the opening sound queued at creation and sent by Update. It carries the
    // window name in the byte form fixed here.
    EXPECT_STREQ(engine.received[0]->GetString("_KeyVal_Sound_Name"), "\xD6\xD0_on");
}

TEST_F(PanelTest, SerialsWrapBackToOne)
{
    // With the counter at 65534, the next two serials are 65535 and then 1. Serial 0 is skipped on
    // wrap, because a released slot holds serial 0.
    QGUI::PanelHandlePool::SerialCounter() = 65534;
    HandleBase a, b;
    gui->CreatePanel(&a, nullptr);
    gui->CreatePanel(&b, nullptr);
    EXPECT_EQ(a.value >> 16, 65535u);
    EXPECT_EQ(b.value >> 16, 1u);
    EXPECT_TRUE(gui->IsPanelValid(&b));
}

TEST_F(PanelTest, APanelScriptRunsOnceThenItsCreationGlobal)
{
    HandleBase first, second;
    QGUI::IPanel* p = gui->CreatePanel(&first, "Bag");
    ASSERT_NE(p, nullptr);
    // GetName on the panel gives an empty string, while GetPanelName reports the layout's window
    // name, BagWnd.
    EXPECT_STREQ(p->GetName(), "");
    EXPECT_EQ(number("bag_runs"), 1);
    EXPECT_TRUE(isNil("bag_creates"));
    CEGUI::Window* w = panelOf(first)->GetWindow();
    // The panel's name is kept on its window as the user string resourceName.
    EXPECT_EQ(w->getUserString("resourceName"), "Bag");
    EXPECT_STREQ(gui->GetPanelName(&first), "BagWnd");

    gui->CreatePanel(&second, "Bag");
    // The second creation of the same name skips the script and instead calls Bag_on_create, which
    // the first run defined.
    EXPECT_EQ(number("bag_runs"), 1);
    EXPECT_EQ(number("bag_creates"), 1);

    // Nameless panels run nothing.
    HandleBase plain;
    gui->CreatePanel(&plain, nullptr);
    // A null name loads no layout and runs no script, so the window's resourceName is empty.
    EXPECT_EQ(panelOf(plain)->GetWindow()->getUserString("resourceName"), "");
    EXPECT_EQ(number("bag_runs"), 1);
}

TEST_F(PanelTest, APanelNamedInUtf8FindsItsLayoutScriptAndCreationGlobal)
{
    HandleBase first, second;
    ASSERT_NE(gui->CreatePanel(&first, "\xE8\xA2\x8B"), nullptr);
    ASSERT_NE(panelOf(first)->GetWindow(), nullptr);
    // The name is read as UTF-8, so resourceName holds a single code point.
    EXPECT_EQ(panelOf(first)->GetWindow()->getUserString("resourceName"), CEGUI::String(1, 0x888B));
    EXPECT_EQ(number("sack_runs"), 1);
    ASSERT_NE(gui->CreatePanel(&second, "\xE8\xA2\x8B"), nullptr);
    // sack_creates is set by the global the script stored under the non-ASCII key, found by the
    // panel's name.
    EXPECT_EQ(number("sack_creates"), 1);
}

TEST_F(PanelTest, APanelNameThatIsNotUtf8NamesEachRefusedByteAsAReplacementCharacter)
{
    // Read as if F8 led three bytes as E8 does, F8 80 80 would name U+8000.
    fs.files["resource\\UI\\lua_scripts\\\xE8\x80\x80.lua"] = "u8000_runs = 1";
    // r holds the bytes the test name calls a replacement character.
    const std::string r = "\xEF\xBF\xBD";
    const struct
    {
        const char* name;
        std::string read;
    } cases[] = {
        {"\xF8\x80\x80", r + r + r},         // a lead byte past F4
        {"\xC0\x80", r + r},                 // over-long U+0000
        {"\xED\xA0\x80", r + r + r},         // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r}, // past U+10FFFF
        {"a\xE8\x80", "a" + r + r},           // cut short
    };
    for (const auto& c : cases)
    {
        HandleBase h;
        ASSERT_NE(gui->CreatePanel(&h, c.name), nullptr);
        // The % in each path becomes the name as read; both the layout and the script must have
        // been opened under it.
        for (const char* file : {"layouts\\%.layout", "lua_scripts\\%.lua"})
        {
            std::string path = std::string("resource\\UI\\") + file;
            path.replace(path.find('%'), 1, c.read);
            EXPECT_TRUE(std::find(fs.opened.begin(), fs.opened.end(), path) != fs.opened.end()) << path;
        }
    }
    // The F8 case must not have been read as the E8 name, whose script would set this.
    EXPECT_TRUE(isNil("u8000_runs"));
}

TEST_F(PanelTest, AMissingFileIsWarnedOnceWithItsGroupAndTheFoldersSearched)
{
    // Counts the warning lines that name one file.
    const auto warned = [&](const std::string& file) {
        return std::count_if(logger->lines.begin(), logger->lines.end(), [&](const auto& l) {
            return l.first.find("the file '" + file + "'") != std::string::npos && l.second == CEGUI::Warnings;
        });
    };
    HandleBase a, b;
    // Nowhere has neither layout nor script. Two creations and two direct runs must give one
    // warning per file name: Nowhere.lua from the panels and nowhere.lua from ExecuteScpritFile,
    // which also returns false.
    ASSERT_NE(gui->CreatePanel(&a, "Nowhere"), nullptr);
    ASSERT_NE(gui->CreatePanel(&b, "Nowhere"), nullptr);
    EXPECT_FALSE(gui->ExecuteScpritFile("nowhere.lua"));
    EXPECT_FALSE(gui->ExecuteScpritFile("nowhere.lua"));
    EXPECT_TRUE(logger->has("QXUI::CQXResourceProvider: the file 'nowhere.lua' of the resource group "
                            "'lua_scripts' was found in no folder searched ('resource\\UI\\lua_scripts\\', "
                            "'resource\\UI\\lua_scripts_csm\\', 'resource\\UI\\lua_scripts_lib\\'); "
                            "it is read as empty.",
                            CEGUI::Warnings));
    for (const char* file : {"Nowhere.lua", "nowhere.lua"})
        EXPECT_EQ(warned(file), 1) << file;
}

TEST_F(PanelTest, ALayoutNotFoundIsOneErrorNamingTheFileThatDiffersOnlyInCase)
{
    // The working folder holds "MyPanel.layout" and "MyPanel.lua"; the
    // panel is asked for as "mypanel".
    namespace fsys = std::filesystem;
    const fsys::path before = fsys::current_path();
    // A temporary folder named by process id. It is the working folder while the panel is created,
    // so relative paths such as resource/UI/layouts resolve inside it.
    const fsys::path folder = fsys::temp_directory_path() / ("qgui-case-" + std::to_string(::getpid()));
    for (const char* file : {"layouts/MyPanel.layout", "lua_scripts/MyPanel.lua"})
    {
        fsys::create_directories((folder / "resource/UI" / file).parent_path());
        std::ofstream(folder / "resource/UI" / file) << "";
    }
    fsys::current_path(folder);
    HandleBase h;
    ASSERT_NE(gui->CreatePanel(&h, "mypanel"), nullptr);
    // The working folder is restored, and the folder removed, right after the creation and before
    // the checks.
    fsys::current_path(before);
    fsys::remove_all(folder);

    // The layout is looked up with exact case, so the panel has no window. Its error names the
    // file that differs only in case, and the script lookup warns the same way.
    EXPECT_EQ(panelOf(h)->GetWindow(), nullptr);
    EXPECT_TRUE(logger->has("QGUI::CQGUI::CreatePanel: the layout 'mypanel.layout' of the panel 'mypanel' was "
                            "found in no folder searched ('resource\\UI\\layouts\\'), though "
                            "'resource\\UI\\layouts\\MyPanel.layout' differs from it only in case; the panel "
                            "has no window.",
                            CEGUI::Errors));
    EXPECT_TRUE(logger->has("QXUI::CQXResourceProvider: the file 'mypanel.lua' of the resource group "
                            "'lua_scripts' was found in no folder searched ('resource\\UI\\lua_scripts\\', "
                            "'resource\\UI\\lua_scripts_csm\\', 'resource\\UI\\lua_scripts_lib\\'), though "
                            "'resource\\UI\\lua_scripts\\MyPanel.lua' differs from it only in case; it is read "
                            "as empty.",
                            CEGUI::Warnings));
    // The one error is the module's: the GUI library parsed nothing.
    EXPECT_EQ(std::count_if(logger->lines.begin(), logger->lines.end(),
                            [](const auto& l) { return l.second == CEGUI::Errors; }),
              1);
}

TEST_F(PanelTest, AMissingLayoutRetriedIsLoggedOnceAndAFolderIsNoCaseTwin)
{
    // The working folder holds a folder named "retry.layout" where the
    // layouts are; a script asks for "Retry" and for a 64 KB name each frame.
    namespace fsys = std::filesystem;
    const fsys::path before = fsys::current_path();
    const fsys::path folder = fsys::temp_directory_path() / ("qgui-retry-" + std::to_string(::getpid()));
    // A folder, not a file, named like the layout in lower case; it must not be reported as a case
    // twin.
    fsys::create_directories(folder / "resource/UI/layouts/retry.layout");
    fsys::current_path(folder);
    // Asks for each of the two names three times and releases each panel at once. The long name is
    // 65536 x's.
    const std::string ran = run("local gui, long = QGUI.CQGUI:GetGlobalObject(), string.rep('x', 65536) "
                                "for frame = 1, 3 do for _, name in ipairs({'Retry', long}) do "
                                "local h = HandleBase:new() gui:CreatePanel(h, name) gui:ReleasePanel(h) h:delete() "
                                "end end");
    fsys::current_path(before);
    fsys::remove_all(folder);
    ASSERT_EQ(ran, "");

    std::vector<std::string> lines;
    for (const auto& l : logger->lines)
        if (l.first.rfind("QGUI::CQGUI::CreatePanel: the layout", 0) == 0)
            lines.push_back(l.first);
    // Each missing name is logged once however often it is asked for. That gives two lines:
    // Retry's, with no case twin, and the long name's, kept under 2000 characters.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "QGUI::CQGUI::CreatePanel: the layout 'Retry.layout' of the panel 'Retry' was found in no "
                        "folder searched ('resource\\UI\\layouts\\'); the panel has no window.");
    EXPECT_LT(lines[1].size(), 2000u);
}

TEST_F(PanelTest, ALayoutThatGivesNoWindowLeavesAPanelWithoutOne)
{
    ASSERT_EQ(run("missing_runs = 0 function Missing_on_create() missing_runs = missing_runs + 1 end"), "");
    // Taken before the loop, so each pass can check for exactly one more live slot.
    const size_t live = gui->GetPanelPool().liveCount();
    for (const char* name : {"Broken", "Missing"})
    {
        HandleBase h;
        QGUI::IPanel* p = gui->CreatePanel(&h, name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(gui->QueryPanel(&h), p);
        // Broken fails to parse and Missing has no layout file. Either way the slot is live and
        // returned, but the panel has no window.
        EXPECT_EQ(panelOf(h)->GetWindow(), nullptr);
        // Every operation answers false, null or nothing.
        EXPECT_FALSE(gui->IsPanelValid(&h));
        EXPECT_FALSE(gui->ShowPanel(&h, true));
        EXPECT_FALSE(gui->EnablePanel(&h, true));
        EXPECT_FALSE(gui->IsPanelVisible(&h));
        EXPECT_FALSE(gui->IsPanelActive(&h));
        EXPECT_FALSE(gui->MovePanelToFront(&h, true));
        EXPECT_FALSE(gui->RedrawPanel(&h));
        EXPECT_FALSE(gui->SetPanelAsSheet(&h, 1));
        EXPECT_FALSE(gui->AddPanelToRoot(&h));
        EXPECT_FALSE(gui->AddToChildPanel(gui->GetRootPanelHandle(), &h));
        EXPECT_FALSE(gui->AddToChildPanel(&h, gui->GetRootPanelHandle()));
        EXPECT_EQ(gui->GetPanelName(&h), nullptr);
        gui->HidePanel(&h);
        gui->FirePanelEvent(&h, "x");
        EXPECT_TRUE(gui->GetCloseStack().empty());
        // The windowless panel holds a pool slot until it is released.
        EXPECT_EQ(gui->GetPanelPool().liveCount(), live + 1);
        gui->ReleasePanel(&h);
        EXPECT_EQ(gui->QueryPanel(&h), nullptr);
    }
    EXPECT_TRUE(logger->hasPrefix("QGUI::CQGUI::CreatePanel: the panel 'Broken' could not be created"));
    // Besides the parse failure, Broken logs this error naming the layout.
    EXPECT_TRUE(logger->has("QGUI::CQGUI::CreatePanel: the layout 'Broken.layout' gave no window; "
                            "the panel 'Broken' has none.",
                            CEGUI::Errors));
    // The panel's script ran all the same (once), and the next creation
    // calls its creation global.
    HandleBase again;
    ASSERT_NE(gui->CreatePanel(&again, "Missing"), nullptr);
    // Missing.lua ran at the first creation. This creation calls Missing_on_create instead, once.
    EXPECT_EQ(number("missing_runs"), 1);
    // The sheet is untouched and a later panel works.
    EXPECT_EQ(CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow(), gui->GetRootWindow());
    HandleBase bag;
    ASSERT_NE(gui->CreatePanel(&bag, "Bag"), nullptr);
    EXPECT_TRUE(gui->AddPanelToRoot(&bag));
}

TEST_F(PanelTest, APanelWhoseScriptFailsOrIsMissingIsStillCreated)
{
    HandleBase faulty, noScript;
    ASSERT_NE(gui->CreatePanel(&faulty, "Faulty"), nullptr);
    EXPECT_TRUE(gui->IsPanelValid(&faulty));
    // The script's error is logged, yet the panel is valid.
    EXPECT_TRUE(logger->hasPrefix("Unable to execute Lua script file: 'Faulty.lua'"));
    // A missing script is an empty chunk: no error.
    const size_t errors = std::count_if(logger->lines.begin(), logger->lines.end(),
                                        [](const auto& l) { return l.second == CEGUI::Errors; });
    ASSERT_NE(gui->CreatePanel(&noScript, "NoScript"), nullptr);
    EXPECT_TRUE(gui->IsPanelValid(&noScript));
    EXPECT_EQ(std::count_if(logger->lines.begin(), logger->lines.end(),
                            [](const auto& l) { return l.second == CEGUI::Errors; }),
              static_cast<std::ptrdiff_t>(errors));
    // Both names count as run: the scripts do not run again, the creation
    // globals are called instead.
    ASSERT_EQ(run("function NoScript_on_create() created = (created or 0) + 1 end"), "");
    HandleBase second, third;
    ASSERT_NE(gui->CreatePanel(&second, "Faulty"), nullptr);
    ASSERT_NE(gui->CreatePanel(&third, "NoScript"), nullptr);
    // faulty_runs stays at 1: a failed script is not run again for the same name.
    EXPECT_EQ(number("faulty_runs"), 1);
    EXPECT_EQ(number("created"), 1);
}

TEST_F(PanelTest, WindowsAndOpeningSoundsFollowTheLayoutsCloseHandling)
{
    HandleBase bag, own, plain;
    gui->CreatePanel(&bag, "Bag");
    gui->CreatePanel(&own, "Own");
    gui->CreatePanel(&plain, "Plain");
    // Panels without their own close handling make a sound when opened.
    std::vector<std::string> queued;
    for (const auto& r : gui->GetSoundQueue())
        queued.push_back(r.name);
    // Own's layout handles CloseClicked, so it queues no opening sound; Bag and Plain do.
    EXPECT_EQ(queued, (std::vector<std::string>{"BagWnd_on", "PlainWnd_on"}));

    // A layout that handles its own closing reports visibility changes.
    gui->AddPanelToRoot(&own);
    gui->ShowPanel(&own, false);
    gui->ShowPanel(&own, true);
    // Hiding and then showing Own report once each, so two calls.
    EXPECT_EQ(number("shown"), 2);

    // Releasing a panel with the sound handler makes the closing sound.
    gui->ReleasePanel(&bag);
    bool closing = false;
    for (const auto& r : gui->GetSoundQueue())
        closing = closing || r.name == "BagWnd_off";
    EXPECT_TRUE(closing);
}

TEST_F(PanelTest, EscapeClosesTheTopmostClosablePanel)
{
    HandleBase bag, box, chest, plain;
    gui->CreatePanel(&bag, "Bag");
    gui->CreatePanel(&box, "Box");
    gui->CreatePanel(&chest, "Chest");
    gui->CreatePanel(&plain, "Plain");
    // Bag, Box and Chest are frame windows with close buttons; Plain is a DefaultWindow.
    for (HandleBase* h : {&bag, &box, &chest, &plain})
        ASSERT_TRUE(gui->AddPanelToRoot(h));
    EXPECT_EQ(gui->GetCloseStack().size(), 3u);  // the plain window never enters

    // Showing again moves to the top without duplicates.
    gui->ShowPanel(&box, true);
    EXPECT_EQ(gui->GetCloseStack().size(), 3u);
    // Box was created and attached before Chest, so showing it again moves it from the middle of
    // the stack to the top.
    EXPECT_EQ(gui->GetCloseStack().back(), box.value);

    // on_close_self gets the topmost entry, Box. It only records the name, so Box stays visible
    // and stays on the stack.
    escape();
    EXPECT_EQ(text("closed"), "BoxWnd;");
    EXPECT_EQ(gui->GetCloseStack().size(), 3u);

    // Hidden panels leave the stack; a hidden close button is skipped.
    gui->ShowPanel(&box, false);
    // Chest's window is hidden directly rather than through ShowPanel, so it stays on the stack
    // until Escape passes over it.
    panelOf(chest)->GetWindow()->setVisible(false);
    // Escape drops the hidden Box, skips Chest and closes Bag, leaving only Bag.
    escape();
    EXPECT_EQ(text("closed"), "BoxWnd;BagWnd;");
    EXPECT_EQ(gui->GetCloseStack().size(), 1u);
    EXPECT_EQ(number("sys"), 0);

    // A released root panel leaves a stale entry: popped, no hand-over.
    gui->ReleaseRootPanel(&bag);
    // The stale entry is popped and Escape reports unhandled without calling panel_oper_system.
    // Only Escape on an empty stack calls it, which makes sys 1.
    EXPECT_TRUE(escape() == false);
    EXPECT_TRUE(gui->GetCloseStack().empty());
    EXPECT_EQ(number("sys"), 0);
    escape();
    EXPECT_EQ(number("sys"), 1);
}

TEST_F(PanelTest, PanelsWhoseWindowDiedWithTheirParentAreGone)
{
    HandleBase parent, child;
    gui->CreatePanel(&parent, "Plain");
    gui->CreatePanel(&child, nullptr);
    // The child's window goes under the parent's. A panel cannot hold itself.
    ASSERT_TRUE(gui->AddToChildPanel(&parent, &child));
    EXPECT_FALSE(gui->AddToChildPanel(&parent, &parent));
    gui->ReleasePanel(&parent);  // destroys the child's window too
    // The child's window died with its parent, so the handle is invalid though its slot is live.
    EXPECT_FALSE(gui->IsPanelValid(&child));
    EXPECT_EQ(gui->GetPanelName(&child), nullptr);
    EXPECT_FALSE(gui->ShowPanel(&child, true));
    EXPECT_FALSE(gui->EnablePanel(&child, true));
    EXPECT_FALSE(gui->SetPanelAsSheet(&child, 1));
    gui->HidePanel(&child);
    gui->FirePanelEvent(&child, "x");
    EXPECT_NE(gui->QueryPanel(&child), nullptr);  // the slot itself stays live
    gui->ReleasePanel(&child);
    EXPECT_EQ(gui->QueryPanel(&child), nullptr);
}

TEST_F(PanelTest, PanelOperationsReachTheWindow)
{
    HandleBase h;
    gui->CreatePanel(&h, "Plain");
    ASSERT_TRUE(gui->AddPanelToRoot(&h));
    CEGUI::Window* w = panelOf(h)->GetWindow();
    EXPECT_TRUE(gui->IsPanelVisible(&h));
    // EnablePanel(false) disables the window and ShowPanel(true) enables it again, while HidePanel
    // hides without disabling.
    EXPECT_TRUE(gui->EnablePanel(&h, false));
    EXPECT_TRUE(w->isDisabled());
    EXPECT_TRUE(gui->ShowPanel(&h, true));
    EXPECT_FALSE(w->isDisabled());
    gui->HidePanel(&h);
    EXPECT_FALSE(gui->IsPanelVisible(&h));
    EXPECT_FALSE(w->isDisabled());
    EXPECT_TRUE(gui->MovePanelToFront(&h, true));
    EXPECT_TRUE(gui->RedrawPanel(&h));

    int fired = 0;
    w->subscribeEvent("qgui_default_event", [&fired](const CEGUI::EventArgs&) { ++fired; return true; });
    w->subscribeEvent("custom", [&fired](const CEGUI::EventArgs&) { fired += 10; return true; });
    // A null event name fires qgui_default_event, and a given name fires that event: 1 + 10 = 11.
    gui->FirePanelEvent(&h, nullptr);
    gui->FirePanelEvent(&h, "custom");
    EXPECT_EQ(fired, 11);

    // A panel made the sheet; a flag other than 1 is refused.
    EXPECT_FALSE(gui->SetPanelAsSheet(&h, 2));
    EXPECT_TRUE(gui->SetPanelAsSheet(&h, 1));
    EXPECT_EQ(CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow(), w);
}

TEST_F(PanelTest, AFramePanelLooksAsActiveAsItIsAndAClickActivatesIt)
{
    HandleBase left, right;
    ASSERT_NE(gui->CreatePanel(&left, "Left"), nullptr);
    ASSERT_NE(gui->CreatePanel(&right, "Right"), nullptr);
    // Raised by the host before it is placed.
    ASSERT_TRUE(gui->MovePanelToFront(&right, true));
    ASSERT_TRUE(gui->AddPanelToRoot(&left));
    ASSERT_TRUE(gui->AddPanelToRoot(&right));
    // Records the order of each window's Activated events.
    ASSERT_EQ(run("activated = '' "
                  "local root = CEGUI.System:getSingleton():getDefaultGUIContext():getRootWindow() "
                  "for _, name in ipairs({'LeftWnd', 'RightWnd'}) do "
                  "  root:getChild(name):subscribeEvent('Activated', function(e) "
                  "    activated = activated .. CEGUI.toWindowEventArgs(e).window:getName() .. ';' end) "
                  "end"),
              "");
    // The colours of the title bars drawn in a frame, left to right.
    const auto bars = [&] {
        // Earlier draws are cleared, so only this Update's are read. Bars are recognised by their
        // first vertex colour and sorted by x, left first.
        render.draws.clear();
        gui->Update();
        std::vector<std::pair<int, uint32_t>> drawn;
        for (const fake::DrawCall& d : render.draws)
            if (d.colours[0] == kActiveBar || d.colours[0] == kInactiveBar)
                drawn.emplace_back(d.x, d.colours[0]);
        std::sort(drawn.begin(), drawn.end());
        std::vector<uint32_t> colours;
        for (const auto& bar : drawn)
            colours.push_back(bar.second);
        return colours;
    };
    // The panel placed last is the active one, and looks it.
    EXPECT_EQ(bars(), (std::vector<uint32_t>{kInactiveBar, kActiveBar}));
    EXPECT_FALSE(gui->IsPanelActive(&left));
    EXPECT_TRUE(gui->IsPanelActive(&right));

    // A click into the other one activates it.
    gui->ProcessMessage(nullptr, WM_MOUSEMOVE, 0, MakeMouseLParam(100, 60));
    gui->ProcessMessage(nullptr, WM_LBUTTONDOWN, 0, MakeMouseLParam(100, 60));
    gui->ProcessMessage(nullptr, WM_LBUTTONUP, 0, MakeMouseLParam(100, 60));
    // Only Left is activated by the click.
    EXPECT_EQ(text("activated"), "LeftWnd;");
    EXPECT_EQ(bars(), (std::vector<uint32_t>{kActiveBar, kInactiveBar}));
    EXPECT_TRUE(gui->IsPanelActive(&left));
    EXPECT_FALSE(gui->IsPanelActive(&right));
}

TEST_F(PanelTest, SheetPanelsEmptyTheCloseStack)
{
    HandleBase bag, sheet;
    gui->CreatePanel(&bag, "Bag");
    // A closable panel enters the close stack when it is created, before it is attached.
    EXPECT_EQ(gui->GetCloseStack().size(), 1u);
    gui->CreateSheetPanel(&sheet, true);
    // A sheet panel empties the stack and becomes the root window.
    EXPECT_TRUE(gui->GetCloseStack().empty());
    EXPECT_EQ(CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow(),
              panelOf(sheet)->GetWindow());
}
} // namespace

namespace
{
TEST_F(PanelTest, AttachingThatWouldLoopOrCollideIsRefused)
{
    HandleBase a, b, c;
    for (HandleBase* h : {&a, &b, &c})
        ASSERT_NE(gui->CreatePanel(h, nullptr), nullptr);
    ASSERT_TRUE(gui->AddToChildPanel(&a, &b));
    ASSERT_TRUE(gui->AddToChildPanel(&b, &c));
    // A panel cannot hold itself or one of its ancestors.
    EXPECT_FALSE(gui->AddToChildPanel(&c, &a));
    EXPECT_FALSE(gui->AddToChildPanel(&b, &a));
    EXPECT_FALSE(gui->AddToChildPanel(&a, &a));
    ASSERT_TRUE(gui->AddPanelToRoot(&a));
    // a is on the root, so the root is an ancestor of c.
    EXPECT_FALSE(gui->AddToChildPanel(&c, gui->GetRootPanelHandle()));

    // A name the new parent holds already: refused and logged, no exception.
    HandleBase first, twin, holder;
    ASSERT_NE(gui->CreatePanel(&first, "Bag"), nullptr);
    ASSERT_NE(gui->CreatePanel(&twin, "Bag"), nullptr);
    ASSERT_NE(gui->CreatePanel(&holder, nullptr), nullptr);
    EXPECT_TRUE(gui->AddPanelToRoot(&first));
    // Both Bag panels have windows named BagWnd. The second is refused by a parent that already
    // holds one, with an error line instead of an exception.
    EXPECT_FALSE(gui->AddPanelToRoot(&twin));
    EXPECT_TRUE(gui->AddToChildPanel(&holder, &first));
    EXPECT_FALSE(gui->AddToChildPanel(&holder, &twin));
    EXPECT_TRUE(logger->hasPrefix("QGUI::CQGUI::AddPanelToRoot: "));
    EXPECT_TRUE(logger->hasPrefix("QGUI::CQGUI::AddToChildPanel: "));

    // The root made the child of an unattached panel: that panel cannot go
    // on the root any more.
    HandleBase outside;
    ASSERT_NE(gui->CreatePanel(&outside, nullptr), nullptr);
    // The root may become the child of a panel that is not on it. That panel then holds the root
    // and cannot be attached to it.
    ASSERT_TRUE(gui->AddToChildPanel(&outside, gui->GetRootPanelHandle()));
    EXPECT_FALSE(gui->AddPanelToRoot(&outside));
    // Update and further creations still work with the root moved.
    gui->Update();
    HandleBase later;
    EXPECT_NE(gui->CreatePanel(&later, "Box"), nullptr);
}

TEST_F(PanelTest, AHandleWithSerialZeroNamesNoPanel)
{
    HandleBase h;
    ASSERT_NE(gui->CreatePanel(&h, nullptr), nullptr);
    const uint32_t slot = h.value & 0xFFFF;
    gui->ReleasePanel(&h);
    // The released slot's serial is 0; so is the one of this handle.
    HandleBase zero;
    // The slot alone with serial 0. This matches the released slot's serial, yet it must name
    // nothing. Releasing it does nothing, and the next creation reuses the slot.
    zero.value = slot;
    EXPECT_EQ(gui->QueryPanel(&zero), nullptr);
    EXPECT_FALSE(gui->IsPanelValid(&zero));
    gui->ReleasePanel(&zero);
    gui->ReleaseRootPanel(&zero);
    HandleBase next;
    ASSERT_NE(gui->CreatePanel(&next, nullptr), nullptr);
    EXPECT_EQ(next.value & 0xFFFF, slot);
    EXPECT_TRUE(gui->IsPanelValid(&next));
}

TEST_F(PanelTest, ScriptsThatReleaseOrFreeDuringCreationAreSurvived)
{
    // gFn_get_window_sound runs during creation with state on. Releasing the handle there makes
    // CreatePanel return nil. Deleting the handle object there still returns the panel, and a
    // second delete then fails. In mode again, the closing sound releases the panel once more from
    // inside ReleasePanel.
    ASSERT_EQ(run(R"lua(
        gui = QGUI.CQGUI:GetGlobalObject()
        h = HandleBase:new()
        function gFn_get_window_sound(name, state)
            if state == 'on' and mode == 'release' then gui:ReleasePanel(h) end
            if state == 'on' and mode == 'free' then h:delete() end
            if state == 'off' and mode == 'again' then gui:ReleasePanel(h) end
            return ''
        end
        mode = 'release'
        released = gui:CreatePanel(h, 'Box')
        assert(released == nil, 'a panel released while it was made is not returned')
        mode = 'free'
        local kept = gui:CreatePanel(h, 'Chest')
        assert(kept ~= nil)
        assert(not pcall(function() return h:delete() end))
        h = HandleBase:new()
        mode = 'again'
        gui:CreatePanel(h, 'Bag')
        gui:ReleasePanel(h)   -- the closing sound releases it once more
        assert(gui:QueryPanel(h) == nil)
        mode = nil
    )lua"),
              "");
    HandleBase later;
    // Creating, attaching and drawing still work after all of this.
    ASSERT_NE(gui->CreatePanel(&later, "Plain"), nullptr);
    EXPECT_TRUE(gui->AddPanelToRoot(&later));
    gui->Update();
}
// The installed stock skin, as a script author loads it beside the module's
// looks: its frame window's look asks for a rendering surface of its own.
struct StockSkinPanelTest : PanelTest
{
    void addFiles() override
    {
        PanelTest::addFiles();
        // The stock files are read from disk under QGUI_CEGUI_DATA_DIR and served at the module's
        // backslash paths.
        const std::string data = QGUI_CEGUI_DATA_DIR;
        for (const char* file : {"schemes/TaharezLook.scheme", "imagesets/TaharezLook.imageset",
                                 "looknfeel/TaharezLook.looknfeel", "fonts/DejaVuSans-12.font",
                                 "fonts/DejaVuSans.ttf"})
        {
            std::string path = std::string("resource\\UI\\") + file;
            std::replace(path.begin(), path.end(), '/', '\\');
            ASSERT_TRUE(fs.addDiskFile(path, data + "/" + file)) << file;
        }
        fs.files["resource\\UI\\layouts\\Stock.layout"] = Layout("TaharezLook/FrameWindow", "StockWnd");
        // Defines the creation global, which the second Stock creation calls.
        fs.files["resource\\UI\\lua_scripts\\Stock.lua"] = "function Stock_on_create() return 0 end";
    }
};

TEST_F(StockSkinPanelTest, AStockFrameWindowIsDrawnDirectlyAndItsPngIsWarnedOnce)
{
    // Loaded by the test after the fixture's T scheme, as a script author would load it.
    CEGUI::SchemeManager::getSingleton().createFromFile("TaharezLook.scheme");
    HandleBase first, second;
    ASSERT_NE(gui->CreatePanel(&first, "Stock"), nullptr);
    ASSERT_NE(gui->CreatePanel(&second, "Stock"), nullptr);
    CEGUI::Window* frame = panelOf(first)->GetWindow();
    ASSERT_NE(frame, nullptr);
    // The stock look asks for a rendering surface of its own; the module turns it off so the frame
    // is drawn directly.
    EXPECT_FALSE(frame->isUsingAutoRenderingSurface());
    EXPECT_EQ(frame->getProperty("AutoRenderingSurface"), "false");
    ASSERT_TRUE(gui->AddPanelToRoot(&first));
    gui->Update();

    const auto count = [&](CEGUI::LoggingLevel level) {
        return std::count_if(logger->lines.begin(), logger->lines.end(),
                             [&](const auto& l) { return l.second == level; });
    };
    // Two creations and a frame give no errors and one warning, for the PNG the module does not
    // load. The informative line for the window type also appears once.
    EXPECT_EQ(count(CEGUI::Errors), 0);
    EXPECT_EQ(count(CEGUI::Warnings), 1);
    EXPECT_TRUE(logger->has("QXUI::CQXTexture: the texture file 'resource\\UI\\imagesets\\TaharezLook.png' is "
                            "not loaded: the module loads only .tga and .tex texture files; what uses it draws "
                            "nothing.",
                            CEGUI::Warnings));
    EXPECT_EQ(std::count(logger->lines.begin(), logger->lines.end(),
                         std::make_pair(std::string("QGUI: windows of the type 'TaharezLook/FrameWindow' ask for "
                                                    "a rendering surface of their own; the module draws them "
                                                    "directly."),
                                        CEGUI::Informative)),
              1);
}
} // namespace
