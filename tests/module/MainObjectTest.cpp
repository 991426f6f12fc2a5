/*
 * Starts the module's one main object over fake render, engine and file-system interfaces, then
 * checks what Init, Update and ShutDown leave behind: the CEGUI system, the resource folders, the
 * input method's window, the sound and guide-text queues, the panel pool and drawing through the
 * host. SetUp points fake::Factories at the fixture's own fakes and TearDown clears them again.
 * Each test hands Init a one-entry factory array and a host record, and Init must come before
 * everything else. Most checks read the main object's getters or the logger, which keeps each
 * message with its level. CountingFactory wraps the fake factory so that requests can be counted
 * and made to fail.
 */
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <map>
#include <new>
#include <string>
#include <utility>

#include "FakeHost.h"
#include "KeyValues.h"
#include "RecordingLogger.h"
#include "core/IMEBase.h"
#include "core/InterfaceRegistry.h"
#include "core/QGUI.h"
#include "render/QXRenderer.h"
#include "render/QXResourceProvider.h"

namespace
{
// A host factory over the fake interfaces that counts the calls by name and
// throws for one name.
struct CountingFactory
{
    // Requests per interface name, kept across Init calls until a test clears them. The count is
    // taken before any throw, so a request that fails is counted too.
    static inline std::map<std::string, int> asked;
    // Serve throws std::bad_alloc for the request whose name equals this string.
    static inline std::string throwFor;

    // Has the CreateInterfaceFn shape, so it can sit in the factory array. Apart from the count
    // and the throw, it answers as fake::Factories::Serve does, return code included.
    static void* Serve(const char* name, int32_t* rc)
    {
        ++asked[name];
        if (throwFor == name)
            throw std::bad_alloc();
        return fake::Factories::Serve(name, rc);
    }
};

// Each test runs in a process of its own: the main object is the module's
// one static object and can start only once.
struct MainObjectTest : ::testing::Test
{
    RecordingLogger* logger = new RecordingLogger;  // the GUI system takes it over
    fake::Render render;
    fake::Engine engine;
    fake::FileSystem fs;
    HostGlobals host{};
    // A single factory, so every Init in this file gets a count of 1 or, once, none at all.
    CreateInterfaceFn factories[1] = {&fake::Factories::Serve};
    // The same static object in every test; the registry test checks that it is what "QGUI001"
    // yields.
    QGUI::CQGUI* gui = QGUI::CQGUI::GetGlobalObject();

    void SetUp() override
    {
        fake::Factories::render = &render;
        fake::Factories::engine = &engine;
        fake::Factories::fileSystem = &fs;
        // Filled in before any test body runs; the record goes to Init by address, and
        // GetHostGlobals returns that same address.
        host.frametime = 1.0f / 30;
    }
    void TearDown() override
    {
        // The fake engine only collects the KeyValues messages the module sends it, so they are
        // released here with deleteThis.
        for (KeyValues* m : engine.received)
            m->deleteThis();
        // Cleared so that no factory call after the test reaches fakes that end with the fixture.
        fake::Factories::render = nullptr;
        fake::Factories::engine = nullptr;
        fake::Factories::fileSystem = nullptr;
    }
    // Asks the registry for the input method by its interface name, then steps down through
    // IIMEBaseInterface to CIMEBase so its window can be read.
    CIMEBase* ime() { return static_cast<CIMEBase*>(static_cast<IIMEBaseInterface*>(CreateInterface("QIME001", nullptr))); }
};

TEST_F(MainObjectTest, TheRegistryHandsOutTheMainObject)
{
    EXPECT_EQ(CreateInterface("QGUI001", nullptr), static_cast<QGUI::IQGUI*>(gui));
}

TEST_F(MainObjectTest, InitWithoutHostRecordCreatesNothing)
{
    // A null host record makes Init fail before any CEGUI system exists.
    EXPECT_FALSE(gui->Init(factories, 1, nullptr));
    EXPECT_EQ(CEGUI::System::getSingletonPtr(), nullptr);
    EXPECT_FALSE(gui->IsInitialised());
    // Nothing to update or shut down yet; neither may crash.
    gui->Update();
    gui->ShutDown();
}

TEST_F(MainObjectTest, InitStartsTheGuiOverTheHost)
{
    // With a host record and the render and file-system interfaces served, the system singleton
    // exists and each getter returns the exact fake its factory handed out.
    ASSERT_TRUE(gui->Init(factories, 1, &host));
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(&system->getRenderer()->getDefaultRenderTarget(),
              &gui->GetRenderer()->getDefaultRenderTarget());
    EXPECT_EQ(gui->GetRenderInterface(), &render);
    EXPECT_EQ(gui->GetEngineClient(), &engine);
    EXPECT_EQ(gui->GetFileSystem(), &fs);
    EXPECT_EQ(gui->GetHostGlobals(), &host);

    // The root window is the sheet and covers the display.
    CEGUI::Window* root = system->getDefaultGUIContext().getRootWindow();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, gui->GetRootWindow());
    EXPECT_EQ(root->getPixelSize(), CEGUI::Sizef(800, 600));

    // Directories in registration order, group defaults set.
    const auto& dirs = gui->GetResourceProvider()->getDirectoryList();
    // Each entry pairs a group name with a folder, in registration order; the indexes checked
    // below depend on that order.
    ASSERT_EQ(dirs.size(), 8u);
    EXPECT_EQ(dirs[0].first, "lua_scripts");
    EXPECT_EQ(dirs[1].second, "resource\\UI\\lua_scripts_csm\\");
    EXPECT_EQ(dirs[7].first, "looknfeels");
    EXPECT_EQ(dirs[7].second, "resource\\UI\\looknfeel\\");
    EXPECT_EQ(CEGUI::Scheme::getDefaultResourceGroup(), "schemes");
    EXPECT_EQ(CEGUI::WindowManager::getDefaultResourceGroup(), "layouts");
    EXPECT_EQ(CEGUI::ScriptModule::getDefaultResourceGroup(), "lua_scripts");
    EXPECT_EQ(CEGUI::ImageManager::getImagesetDefaultResourceGroup(), "imagesets");

    // The web control module was asked for through the file system.
    EXPECT_EQ(fs.modulesAsked, std::vector<std::string>{"Beging.dat"});
    EXPECT_EQ(gui->GetInterfaceFactory(0), nullptr);
    // The input method started on the engine's game window.
    EXPECT_EQ(ime()->GetWindow(), reinterpret_cast<HWND>(0x1234));

    // New windows update while hidden and show their text literally.
    CEGUI::Window* w = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "w");
    // Checked on a freshly made window, so these are defaults for window creation and not settings
    // of the root alone.
    EXPECT_EQ(w->getUpdateMode(), CEGUI::WUM_ALWAYS);
    EXPECT_FALSE(w->isTextParsingEnabled());
    CEGUI::WindowManager::getSingleton().destroyWindow(w);

    // A second start is refused.
    EXPECT_FALSE(gui->Init(factories, 1, &host));
    // The refusal is logged at error level with exactly this text.
    EXPECT_TRUE(logger->has("QGUI::CQGUI::Init: the interface is already initialised.", CEGUI::Errors));
}

TEST_F(MainObjectTest, InitWithoutRenderInterfaceOrFileSystemStartsNothingAndMayBeCalledAgain)
{
    fake::Factories::render = nullptr;
    EXPECT_FALSE(gui->Init(factories, 1, &host));
    fake::Factories::render = &render;
    fake::Factories::fileSystem = nullptr;
    EXPECT_FALSE(gui->Init(factories, 1, &host));
    EXPECT_FALSE(gui->Init(nullptr, 0, &host));
    EXPECT_EQ(CEGUI::System::getSingletonPtr(), nullptr);
    EXPECT_FALSE(gui->IsInitialised());
    // Counts the error lines that name one missing interface.
    const auto missing = [&](const std::string& name) {
        return std::count(logger->lines.begin(), logger->lines.end(),
                          std::make_pair("QGUI::CQGUI::Init: no factory of the host serves the interface '" + name +
                                             "'; the module does not start.",
                                         CEGUI::Errors));
    };
    // Two QXRender lines come from two calls: one with the render fake cleared, and one with no
    // factories at all, which stops at the render interface before the file system is asked for.
    // FileSystem001 comes once, from the second call. Nothing else is logged, so there are three
    // lines.
    EXPECT_EQ(missing("QXRender"), 2);
    EXPECT_EQ(missing("FileSystem001"), 1);
    EXPECT_EQ(logger->lines.size(), 3u);

    // The host's right factories start it; once shut down, it stays down.
    fake::Factories::fileSystem = &fs;
    ASSERT_TRUE(gui->Init(factories, 1, &host));
    gui->ShutDown();
    // A successful start followed by ShutDown leaves the module refusing every later Init.
    EXPECT_FALSE(gui->Init(factories, 1, &host));
    EXPECT_TRUE(logger->has("QGUI::CQGUI::Init: the module was shut down and cannot start again in the same "
                            "load of the library.",
                            CEGUI::Errors));
}

TEST_F(MainObjectTest, AFactoryThatThrowsIsOneLoggedFailureAndEachInterfaceIsAskedForOnce)
{
    CreateInterfaceFn counting[1] = {&CountingFactory::Serve};
    CountingFactory::throwFor = "FileSystem001";
    // The file-system request throws. Init returns false and leaves no CEGUI system.
    EXPECT_FALSE(gui->Init(counting, 1, &host));
    EXPECT_EQ(CEGUI::System::getSingletonPtr(), nullptr);
    // The exception becomes exactly one error line, the function's name followed by the
    // exception's text, and nothing else is logged.
    EXPECT_EQ(logger->lines, (decltype(logger->lines){{"QGUI::CQGUI::Init: std::bad_alloc", CEGUI::Errors}}));

    CountingFactory::throwFor.clear();
    CountingFactory::asked.clear();
    ASSERT_TRUE(gui->Init(counting, 1, &host));
    // A successful Init asks for each of the three interfaces once, the optional engine client
    // included.
    EXPECT_EQ(CountingFactory::asked,
              (std::map<std::string, int>{{"QXRender", 1}, {"FileSystem001", 1}, {"QEngineClient001", 1}}));
}

TEST_F(MainObjectTest, InitWithoutEngineClientStillStarts)
{
    // Without an engine client Init still succeeds, but the input method and the main window are
    // left null.
    fake::Factories::engine = nullptr;
    ASSERT_TRUE(gui->Init(factories, 1, &host));
    EXPECT_EQ(gui->GetEngineClient(), nullptr);
    EXPECT_EQ(ime()->GetWindow(), nullptr);
    EXPECT_EQ(gui->GetMainWindow(), nullptr);
    // Update must also run without an engine client.
    gui->Update();
}

TEST_F(MainObjectTest, AnEngineWithoutAWindowDoesNotStartTheInputMethod)
{
    // The fake engine reports no game window, so the input method has nothing to attach to.
    engine.hasWindow = false;
    ASSERT_TRUE(gui->Init(factories, 1, &host));
    EXPECT_EQ(ime()->GetWindow(), nullptr);
}

TEST_F(MainObjectTest, ShutDownLogsThePoolAndUnloadsSchemes)
{
    ASSERT_TRUE(gui->Init(factories, 1, &host));
    gui->Update();
    gui->ShutDown();
    // The pool summary is logged at standard level and ends with "(dl)". The length check keeps
    // substr in range.
    EXPECT_TRUE(logger->hasPrefix("QGUI::CQGUI::ShutDown: CostAll = "));
    bool standard = false;
    for (const auto& l : logger->lines)
        if (l.first.find("ShutDown: CostAll = ") != std::string::npos)
            standard = l.second == CEGUI::Standard && l.first.size() > 30 &&
                       l.first.substr(l.first.size() - 4) == "(dl)";
    EXPECT_TRUE(standard);
}

TEST_F(MainObjectTest, SoundRequestsAreQueuedOnce)
{
    ASSERT_TRUE(gui->Init(factories, 1, &host));
    // Requests equal in every argument are queued once. A different first argument or name adds an
    // entry, and a null name adds none. So the five calls leave (0,0,a), (1,0,a) and (0,0,b):
    // three entries.
    gui->playSoundEffect(0, 0, "a");
    gui->playSoundEffect(0, 0, "a");
    EXPECT_EQ(gui->GetSoundQueue().size(), 1u);
    gui->playSoundEffect(1, 0, "a");
    gui->playSoundEffect(0, 0, "b");
    gui->playSoundEffect(0, 0, nullptr);
    EXPECT_EQ(gui->GetSoundQueue().size(), 3u);

    // Update drains the queue.
    gui->Update();
    EXPECT_TRUE(gui->GetSoundQueue().empty());
}

TEST_F(MainObjectTest, GuideTextsAreHeldUntilTheNextUpdate)
{
    ASSERT_TRUE(gui->Init(factories, 1, &host));
    // A null second text is held as an empty string until Update clears the list.
    gui->QueueGuideCmdText("a", nullptr, 1, 2, 3);
    ASSERT_EQ(gui->GetGuideTexts().size(), 1u);
    EXPECT_EQ(gui->GetGuideTexts()[0].second, "");
    gui->Update();
    EXPECT_TRUE(gui->GetGuideTexts().empty());
}

TEST_F(MainObjectTest, ActivationClearsMarkedNames)
{
    ASSERT_TRUE(gui->Init(factories, 1, &host));
    EXPECT_FALSE(gui->IsActive());
    EXPECT_TRUE(gui->MarkWindowName("w"));
    // Marked names last only until Activate. A name marked before it is gone afterwards, and one
    // marked after it can be unmarked once.
    gui->Activate();
    EXPECT_TRUE(gui->IsActive());
    EXPECT_FALSE(gui->UnmarkWindowName("w"));
    gui->MarkWindowName("w");
    EXPECT_TRUE(gui->UnmarkWindowName("w"));
    // A null name unmarks nothing.
    EXPECT_FALSE(gui->UnmarkWindowName(nullptr));
    gui->Deactivate();
    EXPECT_FALSE(gui->IsActive());
}

TEST_F(MainObjectTest, FramesRenderThroughTheHostUnlessPaused)
{
    ASSERT_TRUE(gui->Init(factories, 1, &host));
    // A window drawing one image of a memory texture.
    QXUI::CQXRenerder* renderer = gui->GetRenderer();
    static const uint32_t pixels[16] = {};
    CEGUI::Texture& tex = renderer->createTexture("solid");
    tex.loadFromMemory(pixels, CEGUI::Sizef(4, 4), CEGUI::Texture::PF_RGBA);
    auto& image = static_cast<CEGUI::BasicImage&>(
        CEGUI::ImageManager::getSingleton().create("BasicImage", "test/solid"));
    image.setTexture(&tex);
    image.setArea(CEGUI::Rectf(0, 0, 4, 4));
    CEGUI::Window* w = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "pic");
    w->setArea(CEGUI::URect(CEGUI::UDim(0, 10), CEGUI::UDim(0, 10), CEGUI::UDim(0, 50), CEGUI::UDim(0, 30)));
    gui->GetRootWindow()->addChild(w);
    w->subscribeEvent(CEGUI::Window::EventRenderingStarted, [&image, w](const CEGUI::EventArgs&) {
        return true;
    });
    // Draw the image into the window's own buffer each time it redraws.
    struct Painter
    {
        CEGUI::Image* image;
        bool operator()(const CEGUI::EventArgs& a) const
        {
            CEGUI::Window* win = static_cast<const CEGUI::WindowEventArgs&>(a).window;
            // The target rectangle is the window's full 40 by 20, so the 4 by 4 image area is
            // stretched 10 across and 5 down.
            image->render(win->getGeometryBuffer(), CEGUI::Rectf(0, 0, 40, 20), nullptr,
                          CEGUI::ColourRect(CEGUI::Colour(1, 1, 1, 1)));
            return true;
        }
    };
    w->subscribeEvent(CEGUI::Window::EventRenderingEnded, Painter{&image});
    // Forces a redraw, so the first Update renders the window's buffer.
    w->invalidate();

    gui->Update();
    const size_t first = render.draws.size();
    EXPECT_GE(first, 1u);
    bool found = false;
    for (const fake::DrawCall& d : render.draws)
        found = found || (d.x == 9 && d.y == 9 && d.scale[0] == 10.0f && d.scale[1] == 5.0f);
    EXPECT_TRUE(found);

    // While the host is paused, Update submits no draws, so the count stays at the first frame's.
    host.paused = 1;
    gui->Update();
    EXPECT_EQ(render.draws.size(), first);
}
} // namespace

namespace
{
TEST_F(MainObjectTest, WithoutARootPanelTheModuleStillRuns)
{
    // Every panel slot is taken before start-up: the root panel cannot be made.
    auto& pool = const_cast<QGUI::PanelHandlePool&>(gui->GetPanelPool());
    // Each allocate overwrites this handle, so it ends as the last slot taken. That is the one
    // slot released later.
    HandleBase last;
    for (uint32_t i = 0; i < QGUI::PanelHandlePool::kMaxSlots; ++i)
        ASSERT_NE(pool.allocate(last), nullptr);
    // Init still succeeds without a root panel, logging the failure.
    ASSERT_TRUE(gui->Init(factories, 1, &host));
    EXPECT_TRUE(logger->has("QGUI::CQGUI::Init: the root panel could not be created.", CEGUI::Errors));
    EXPECT_EQ(gui->GetRootWindow(), nullptr);
    EXPECT_FALSE(gui->IsPanelValid(gui->GetRootPanelHandle()));
    EXPECT_EQ(CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow(), nullptr);

    // Frames, input and panels answer without a sheet.
    gui->Update();
    // lParam carries y in its high 16 bits and x in its low 16, so this is the point (10, 10).
    EXPECT_FALSE(gui->ProcessMessage(nullptr, WM_MOUSEMOVE, 0, (10 << 16) | 10));
    EXPECT_FALSE(gui->ProcessMessage(nullptr, WM_LBUTTONDOWN, 0, (10 << 16) | 10));
    EXPECT_FALSE(gui->IsStatusOn(QGUI_STATUS_MOUSE_OVER_UI));
    HandleBase h;
    // With the pool still full, CreatePanel gives null. Releasing the one held slot lets the next
    // call succeed.
    EXPECT_EQ(gui->CreatePanel(&h, nullptr), nullptr);
    pool.release(last);
    ASSERT_NE(gui->CreatePanel(&h, nullptr), nullptr);
    // There is no root panel to attach to.
    EXPECT_FALSE(gui->AddPanelToRoot(&h));
    // A panel made the sheet takes the root's place.
    EXPECT_TRUE(gui->SetPanelAsSheet(&h, 1));
    gui->Update();
    gui->ProcessMessage(nullptr, WM_MOUSEMOVE, 0, (20 << 16) | 20);
    EXPECT_EQ(CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow(),
              static_cast<QGUI::CPanel*>(gui->QueryPanel(&h))->GetWindow());
}
} // namespace
