// Styles loaded again and again, also from the scripts the loading itself
// calls, while a tooltip is on screen.
#include "GuiFixture.h"

#include <map>
#include <string>
#include <utility>

namespace
{
// A style named `name`: font, imageset with the mouse arrow, a tooltip look
// and a scheme mapping the tooltip type to it.
void AddStyle(fake::FileSystem& fs, const std::string& name, const std::string& tooltipType)
{
    // Each of the four files goes under the resource folder of its kind, with the style's name in
    // it. The font, named name-12, reads the DejaVuSans.ttf that addFiles copies from disk, so S,
    // T and P share one face.
    fs.files["resource\\UI\\fonts\\" + name + ".font"] =
        "<?xml version=\"1.0\" ?><Font version=\"3\" name=\"" + name +
        "-12\" filename=\"DejaVuSans.ttf\" type=\"FreeType\" size=\"12\" nativeHorzRes=\"1024\" "
        "nativeVertRes=\"768\" autoScaled=\"false\"/>";
    // The image file is name + "Look.tga". The test on unusable files rewrites the "TLook.tga" in
    // this text and expects a warning naming that path.
    fs.files["resource\\UI\\imagesets\\" + name + "Look.imageset"] =
        "<?xml version=\"1.0\" ?><Imageset version=\"2\" name=\"" + name + "Look\" imagefile=\"" + name +
        "Look.tga\" nativeHorzRes=\"1024\" nativeVertRes=\"768\" autoScaled=\"false\">"
        "<Image name=\"MouseArrow\" xPos=\"0\" yPos=\"0\" width=\"16\" height=\"16\" /></Imageset>";
    fs.files["resource\\UI\\looknfeel\\" + name + ".looknfeel"] =
        "<?xml version=\"1.0\" ?><Falagard version=\"7\"><WidgetLook name=\"" + name + "/Tooltip\">"
        "<NamedArea name=\"TextArea\"><Area><Dim type=\"LeftEdge\"><AbsoluteDim value=\"0\" /></Dim>"
        "<Dim type=\"TopEdge\"><AbsoluteDim value=\"0\" /></Dim><Dim type=\"Width\"><UnifiedDim scale=\"1\" "
        "type=\"Width\" /></Dim><Dim type=\"Height\"><UnifiedDim scale=\"1\" type=\"Height\" /></Dim></Area>"
        "</NamedArea><StateImagery name=\"Enabled\" /><StateImagery name=\"Disabled\" /></WidgetLook></Falagard>";
    // The scheme maps the window type given as tooltipType onto the name/Tooltip look with the
    // core tooltip renderer. The tests compare getType on the tooltip against this argument, for
    // example "QXLook/Tooltip" for style S.
    fs.files["resource\\UI\\schemes\\" + name + "Look.scheme"] =
        "<?xml version=\"1.0\" ?><GUIScheme version=\"5\" name=\"" + name + "Look\"><Imageset filename=\"" +
        name + "Look.imageset\" /><LookNFeel filename=\"" + name + ".looknfeel\" />"
        "<WindowRendererSet filename=\"CEGUICoreWindowRendererSet\" /><FalagardMapping windowType=\"" +
        tooltipType + "\" targetType=\"CEGUI/Tooltip\" renderer=\"Core/Tooltip\" lookNFeel=\"" + name +
        "/Tooltip\" /></GUIScheme>";
}

// Fixture whose addFiles fills the fake file system with styles S, T and P. context() reads the
// default GUI context from the system singleton at each call instead of keeping it.
struct StyleReloadTest : GuiFixture
{
    void addFiles() override
    {
        // ASSERT_TRUE in this void override returns only from addFiles when it fails. The font
        // comes from a real disk path, so the test needs that font installed.
        ASSERT_TRUE(fs.addDiskFile("resource\\UI\\fonts\\DejaVuSans.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        // S maps a type name unlike its style name, while T and P use their own. This lets the
        // tests tell from getType which style a tooltip came from.
        AddStyle(fs, "S", "QXLook/Tooltip");
        AddStyle(fs, "T", "TLook/Tooltip");
        // Style P draws with a pixmap font, "P-px", glyph images "P-px/g".
        AddStyle(fs, "P", "PLook/Tooltip");
        // This imageset, named P-px, holds the single glyph image g. The P.font below replaces the
        // FreeType font AddStyle wrote for P with a pixmap font that maps code point 97, 'a', to g
        // with an 8 px advance.
        fs.files["resource\\UI\\imagesets\\PGlyphs.imageset"] =
            "<?xml version=\"1.0\" ?><Imageset version=\"2\" name=\"P-px\" imagefile=\"PGlyphs.tga\" "
            "autoScaled=\"false\"><Image name=\"g\" xPos=\"0\" yPos=\"0\" width=\"8\" height=\"12\" /></Imageset>";
        fs.files["resource\\UI\\fonts\\P.font"] =
            "<?xml version=\"1.0\" ?><Font version=\"3\" name=\"P-px\" filename=\"PGlyphs.imageset\" "
            "type=\"Pixmap\" autoScaled=\"false\"><Mapping codepoint=\"97\" image=\"g\" horzAdvance=\"8\" /></Font>";
    }
    CEGUI::GUIContext& context() { return CEGUI::System::getSingleton().getDefaultGUIContext(); }
};

TEST_F(StyleReloadTest, ATooltipIsKeptAcrossReloadsAndTakenUpAgain)
{
    // Loading S a second time must give back the very same tooltip object, compared by pointer.
    ASSERT_TRUE(gui->LoadUIStyle("S"));
    CEGUI::Tooltip* s = context().getDefaultTooltipObject();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getType(), "QXLook/Tooltip");
    ASSERT_TRUE(gui->LoadUIStyle("S"));
    EXPECT_EQ(context().getDefaultTooltipObject(), s);

    // Switching to T makes a second tooltip of T's type while S's stays alive in the window
    // manager. Going back to S takes up S's old object again.
    ASSERT_TRUE(gui->LoadUIStyle("T"));
    CEGUI::Tooltip* t = context().getDefaultTooltipObject();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getType(), "TLook/Tooltip");
    EXPECT_TRUE(CEGUI::WindowManager::getSingleton().isAlive(s));
    ASSERT_TRUE(gui->LoadUIStyle("S"));
    EXPECT_EQ(context().getDefaultTooltipObject(), s);

    // A tooltip a script destroys is made anew by the next load.
    CEGUI::WindowManager::getSingleton().destroyWindow(s);
    // After the destroy, loading T and then S must still leave a default tooltip of S's type. Its
    // address is not compared, since the old object is gone.
    ASSERT_TRUE(gui->LoadUIStyle("T"));
    ASSERT_TRUE(gui->LoadUIStyle("S"));
    ASSERT_NE(context().getDefaultTooltipObject(), nullptr);
    EXPECT_EQ(context().getDefaultTooltipObject()->getType(), "QXLook/Tooltip");
}

TEST_F(StyleReloadTest, FontsLoadedAgainAreTheLiveFontsAndStillDraw)
{
    // The box and the all-white colour set are the same for every draw below.
    const QGUIRect box{10, 10, 200, 40};
    const QGUIColours white{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    // For the pixmap style P and the FreeType style S, a script loads the style twice through the
    // global object. The expected result of run is the empty string.
    for (const std::string style : {"P", "S"})
    {
        ASSERT_EQ(run("gui = QGUI.CQGUI:GetGlobalObject() "
                      "assert(gui:LoadUIStyle('" + style + "')) assert(gui:LoadUIStyle('" + style + "'))"),
                  "");
        // Loading the style's font into index 1 twice must leave index 1 with the same name that
        // index 0 got from the style loads.
        const std::string font = gui->GetFontName(0);
        ASSERT_TRUE(gui->LoadFont(1, style.c_str()));
        ASSERT_TRUE(gui->LoadFont(1, style.c_str()));
        EXPECT_EQ(gui->GetFontName(1), font);
        for (int index : {0, 1})
        {
            // The draw log is cleared before each index so the count covers only this call. Three
            // draws for the three characters of "aaa", plus a positive result, show that both
            // indices still draw after the reloads.
            render.draws.clear();
            EXPECT_GT(gui->DrawText("aaa", &box, &white, nullptr, 0, index, nullptr), 0) << style;
            EXPECT_EQ(render.draws.size(), 3u) << style;
        }
    }
    // P's glyph image must still be defined after S was loaded over it, and no log line may report
    // a deleted image.
    EXPECT_TRUE(CEGUI::ImageManager::getSingleton().isDefined("P-px/g"));
    EXPECT_FALSE(logger->hasPrefix("Deleted image"));
}

TEST_F(StyleReloadTest, StyleFilesThatCannotBeUsedAreToldOncePerFile)
{
    // T's imageset names a .png; the host loads no texture file, makes no
    // texture for the glyphs of S's font and reads P's looks short.
    std::string& imageset = fs.files["resource\\UI\\imagesets\\TLook.imageset"];
    // Nine characters is the length of "TLook.tga", swapped for the same-length "TLook.png".
    imageset.replace(imageset.find("TLook.tga"), 9, "TLook.png");
    fs.shortRead["resource\\UI\\looknfeel\\P.looknfeel"] = 10;
    render.failLoad = true;
    render.failCreate = true;
    const QGUIRect box{10, 10, 200, 40};
    const QGUIColours white{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    // There are two rounds over all three styles, with a draw after each load. Any message told
    // again on the second round would count 2 and fail the check below.
    for (int round = 0; round < 2; ++round)
        for (const char* style : {"S", "T", "P"})
        {
            gui->LoadUIStyle(style);
            gui->DrawText("aaa", &box, &white, nullptr, 0, 0, nullptr);
        }

    // Log lines are keyed by text and level together. The rfind at position 0 keeps only lines
    // that start with "QXUI::".
    std::map<std::pair<std::string, CEGUI::LoggingLevel>, int> told;
    for (const auto& l : logger->lines)
        if (l.first.rfind("QXUI::", 0) == 0)
            ++told[l];
    for (const auto& t : told)
        EXPECT_EQ(t.second, 1) << t.first.first;
    // Each cause has its own message: S's .tga that the host failed to load, T's .png refused for
    // its extension, and P's looknfeel read short. The texture-creation message is checked by its
    // prefix only.
    const std::string notLoaded = "QXUI::CQXTexture: the texture file 'resource\\UI\\imagesets\\";
    EXPECT_TRUE(told.count({notLoaded + "SLook.tga' is not loaded: the host could not load it; what uses it draws "
                            "nothing.",
                            CEGUI::Warnings}));
    EXPECT_TRUE(told.count({notLoaded + "TLook.png' is not loaded: the module loads only .tga and .tex texture "
                                        "files; what uses it draws nothing.",
                            CEGUI::Warnings}));
    EXPECT_TRUE(told.count({"QXUI::CQXResourceProvider: the file 'resource\\UI\\looknfeel\\P.looknfeel' could not "
                            "be read whole through the host's file system; it is read as empty.",
                            CEGUI::Warnings}));
    EXPECT_TRUE(logger->hasPrefix("QXUI::CQXTexture: the host could not create a "));
}

TEST_F(StyleReloadTest, StylesLoadedFromTheStylesOwnCallsWhileATooltipShows)
{
    // The tooltip timings come from a script that loads styles itself.
    ASSERT_EQ(run("gui = QGUI.CQGUI:GetGlobalObject() depth = 0 flip = false "
                  "function FetchNumberFn(k) "
                  "  if k == 'tooltip_display' and depth < 3 then depth = depth + 1 flip = not flip "
                  "    gui:LoadUIStyle(flip and 'T' or 'S') depth = depth - 1 end "
                  "  if k == 'tooltip_hover' then return 0 end return 5 end"),
              "");
    // The script above flips between T and S on each fetch of tooltip_display and loads that style
    // from inside the fetch, nesting at most three deep. tooltip_hover answers 0 and every other
    // key answers 5.
    ASSERT_TRUE(gui->LoadUIStyle("S"));
    // The window spans x 500 to 800 and y 400 to 600 in absolute pixels and carries tooltip text.
    CEGUI::Window* tipped = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "tipped");
    tipped->setArea(CEGUI::URect(CEGUI::UDim(0, 500), CEGUI::UDim(0, 400), CEGUI::UDim(0, 800), CEGUI::UDim(0, 600)));
    tipped->setTooltipText("a tooltip with some words in it");
    gui->GetRootWindow()->addChild(tipped);

    // A fixed seed makes the 200 mouse positions the same on every run.
    unsigned seed = 1;
    for (int i = 0; i < 200; ++i)
    {
        // Each step multiplies and adds in unsigned arithmetic, which wraps on overflow. Bits from
        // 8 up pick x in 480..809, and bits from 16 up pick y in 380..609, so the cursor moves
        // inside the window and just outside it.
        seed = seed * 1103515245u + 12345u;
        const int x = 480 + static_cast<int>((seed >> 8) % 330);
        const int y = 380 + static_cast<int>((seed >> 16) % 230);
        // WM_MOUSEMOVE carries x in the low 16 bits of its lParam and y in the high 16 bits.
        gui->ProcessMessage(nullptr, WM_MOUSEMOVE, 0, (y << 16) | x);
        gui->Update();
        // Every seventh frame from i = 3 also loads a style from outside the script: S on odd i
        // and T on even i. So i = 3 loads S and i = 10 loads T.
        if (i % 7 == 3)
        {
            ASSERT_TRUE(gui->LoadUIStyle(i % 2 ? "S" : "T"));
        }
    }
    // After all of this a tooltip must remain, and a new panel must still be created, join the
    // root and go through an Update.
    ASSERT_NE(context().getDefaultTooltipObject(), nullptr);
    HandleBase later;
    EXPECT_NE(gui->CreatePanel(&later, nullptr), nullptr);
    EXPECT_TRUE(gui->AddPanelToRoot(&later));
    gui->Update();
}
} // namespace
