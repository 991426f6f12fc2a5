// The game edit box: numeric mode and its bound, insertion, the caret
// offset, the clipboard keys, keys kept inside an editable box, and the
// validation strings of every edit box.
#include <CEGUI/widgets/Spinner.h>

#include "TextInputHarness.h"
#include "widgets/GameEditBox.h"

namespace
{
struct GameEditBoxTest : input::TextInputHarness
{
    QGUI::CGameEditBox* box = nullptr;
    int invalid = 0;

    void addLooks(harness::Style& s) override
    {
        looks::EditBox(s, "H/GameEditBox", "QXGame/GameEditBox", "Core/Editbox");
        looks::EditBox(s, "H/RichContentEdit", "QXGame/RichContentEdit", "QXGame/RichContentEditRenderer");
        looks::EditBox(s, "H/Editbox", "CEGUI/Editbox", "Core/Editbox");
        looks::Buttons(s);
        s.look("H/Spinner", "CEGUI/Spinner", "Core/Default", {{"Enabled", 0xFF000901}, {"Disabled", 0xFF000902}}, {},
               {},
               looks::Child("H/Editbox", "__auto_editbox__", "0 0", "0 0", "1 -10", "1 0") +
                   looks::Child("H/Button", "__auto_incbtn__", "1 -10", "0 0", "1 0", "0.5 0") +
                   looks::Child("H/Button", "__auto_decbtn__", "1 -10", "0.5 0", "1 0", "1 0"));
    }
    // A form of stock edit boxes: one with a pattern, one with a pattern
    // that does not compile, a spinner, and one with a pattern that
    // backtracks exponentially over a word followed by a mark.
    void addStyleFiles() override
    {
        auto box = [](const char* type, const char* name, int top, const char* pattern) {
            std::string w = std::string("<Window type=\"") + type + "\" name=\"" + name +
                            "\"><Property name=\"Area\" value=\"{{0,10},{0," + std::to_string(top) +
                            "},{0,200},{0," + std::to_string(top + 20) + "}}\" />";
            if (pattern)
                w += std::string("<Property name=\"ValidationString\" value=\"") + pattern + "\" />";
            return w + "</Window>";
        };
        fs.files["resource\\UI\\layouts\\Form.layout"] =
            "<?xml version=\"1.0\" ?><GUILayout version=\"4\"><Window type=\"DefaultWindow\" name=\"Form\">" +
            box("H/Editbox", "Digits", 100, "[0-9]*") + box("H/Editbox", "Broken", 130, "[") +
            box("H/Spinner", "Count", 160, nullptr) + box("H/Editbox", "Words", 190, "(\\w+\\s?)*$") +
            "</Window></GUILayout>";
        fs.files["resource\\UI\\lua_scripts\\Form.lua"] = "";
    }
    void SetUp() override
    {
        input::TextInputHarness::SetUp();
        box = make("box");
    }
    QGUI::CGameEditBox* make(const char* name, const char* type = "H/GameEditBox", CEGUI::Window* parent = nullptr)
    {
        auto* b = create<QGUI::CGameEditBox>(type, name, 10, 10, 204, 20, parent);
        b->subscribeEvent(QGUI::CGameEditBox::EventInvalidEntryAttempted, [this](const CEGUI::EventArgs&) {
            ++invalid;
            return true;
        });
        b->activate();
        return b;
    }
    void type(const std::string& text)
    {
        for (char c : text)
            send(WM_CHAR, static_cast<unsigned char>(c));
    }
    std::string text() const { return box->getText().c_str(); }
};

TEST_F(GameEditBoxTest, NumericModeTakesDigitsAndClampsToTheMaximumAsUnsigned)
{
    struct Case
    {
        const char* max; // null: the default (no bound)
        const char* typed;
        const char* text;
        int events;
    } cases[] = {
        {"100", "123", "100", 1},
        {"100", "1a2", "12", 0},
        {"3000000000", "4000000000", "3000000000", 1},
        // A number over 32 bits does not wrap under the bound.
        {nullptr, "4294967296", "4294967295", 1},
        {"0", "5", "0", 1},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        box = make(("num" + std::to_string(n++)).c_str());
        box->setProperty("Numeric", "True");
        if (c.max)
            box->setProperty("MaxNumber", c.max);
        invalid = 0;
        type(c.typed);
        EXPECT_EQ(text(), c.text) << c.typed;
        EXPECT_EQ(invalid, c.events) << c.typed;
        if (c.events)
        {
            EXPECT_EQ(box->getCaretIndex(), 0u) << c.typed;
        }
    }
}

TEST_F(GameEditBoxTest, InsertTextGoesInAtTheCaretOrForTheSelectionAndRefusalsChangeNothing)
{
    EXPECT_EQ(box->getProperty("InsertText"), "");
    box->setText("hello world");
    box->setCaretIndex(5);
    box->setProperty("InsertText", ",");
    EXPECT_EQ(text(), "hello, world");
    EXPECT_EQ(box->getCaretIndex(), 6u);
    EXPECT_EQ(box->getProperty("InsertText"), "");

    box->setSelection(7, 12);
    EXPECT_TRUE(box->insertText("there"));
    EXPECT_EQ(text(), "hello, there");
    EXPECT_EQ(box->getCaretIndex(), 12u);

    // Too long for the box: nothing changes, the selection stays.
    box->setMaxTextLength(13);
    box->setSelection(0, 5);
    EXPECT_FALSE(box->insertText("goodbye"));
    EXPECT_EQ(text(), "hello, there");
    EXPECT_EQ(box->getSelectionLength(), 5u);
    EXPECT_EQ(invalid, 0);

    // A numeric box refuses letters and numbers over its bound, with the
    // event, and keeps its selection.
    box->setMaxTextLength(100);
    box->setText("12");
    box->setProperty("Numeric", "True");
    box->setProperty("MaxNumber", "500");
    box->setSelection(0, 1);
    EXPECT_FALSE(box->insertText("x"));
    EXPECT_FALSE(box->insertText("99"));
    box->setProperty("MaxNumber", "4294967295");
    EXPECT_FALSE(box->insertText("99999999999"));
    EXPECT_EQ(text(), "12");
    EXPECT_EQ(box->getSelectionLength(), 1u);
    EXPECT_EQ(invalid, 3);
    box->setProperty("MaxNumber", "500");
    EXPECT_TRUE(box->insertText("4"));
    EXPECT_EQ(text(), "42");
}

TEST_F(GameEditBoxTest, TheCaretOffsetIsMeasuredAtTextChangesAndCappedAtTheInnerWidth)
{
    EXPECT_EQ(box->getCaratOffset(), 0.0f);
    type("abc");
    EXPECT_EQ(box->getCaratOffset(), 3 * kGlyphWidth);
    // Moving the caret changes no text.
    box->setCaretIndex(1);
    EXPECT_EQ(box->getCaratOffset(), 3 * kGlyphWidth);
    type("d");
    box->setCaretIndex(0);
    EXPECT_EQ(box->getCaratOffset(), 2 * kGlyphWidth);

    box->setText(std::string(100, 'x'));
    box->setCaretIndex(100);
    box->insertText("y");
    EXPECT_EQ(box->getCaratOffset(), box->getUnclippedInnerRect().get().getWidth());
}

TEST_F(GameEditBoxTest, ControlCXVCopyCutAndPasteThroughTheClipboard)
{
    box->setText("copy this text");
    box->setSelection(5, 9);
    EXPECT_TRUE(control('c'));
    EXPECT_EQ(clipboard(), "this");
    EXPECT_EQ(text(), "copy this text");

    EXPECT_TRUE(control('x'));
    EXPECT_EQ(text(), "copy  text");
    box->setCaretIndex(10);
    control('v');
    EXPECT_EQ(text(), "copy  textthis");
    EXPECT_EQ(box->getCaretIndex(), 14u);

    // Without Control the codes go to the box like any character (the test
    // font has no glyph for them, so nothing is typed).
    send(WM_CHAR, 22);
    EXPECT_EQ(text(), "copy  textthis");
}

TEST_F(GameEditBoxTest, ReadOnlyAndMaskedBoxesRefuseWhatTheyMust)
{
    ASSERT_TRUE(QGUI::SetClipboardText("clip"));
    box->setText("secret");
    box->setSelection(0, 3);
    box->setTextMasked(true);
    EXPECT_FALSE(box->copyToClipboard());
    EXPECT_FALSE(box->cutToClipboard());
    EXPECT_FALSE(box->pasteFromClipboard());
    EXPECT_EQ(clipboard(), "clip");
    EXPECT_EQ(text(), "secret");

    box->setTextMasked(false);
    box->setReadOnly(true);
    box->setSelection(0, 3);
    control('x');
    control('v');
    EXPECT_EQ(text(), "secret");
    control('c');
    EXPECT_EQ(clipboard(), "sec");
}

TEST_F(GameEditBoxTest, ANumericBoxPastesOnlyPositiveNumbers)
{
    box->setProperty("Numeric", "True");
    for (const char* refused : {"0", "-5", "12abc", " 7"})
    {
        ASSERT_TRUE(QGUI::SetClipboardText(refused));
        EXPECT_FALSE(box->pasteFromClipboard()) << refused;
        EXPECT_EQ(text(), "") << refused;
    }
    ASSERT_TRUE(QGUI::SetClipboardText("42"));
    EXPECT_TRUE(box->pasteFromClipboard());
    EXPECT_EQ(text(), "42");
    // Over the bound: refused with the event.
    box->setProperty("MaxNumber", "100");
    box->setCaretIndex(2);
    EXPECT_FALSE(box->pasteFromClipboard());
    EXPECT_EQ(text(), "42");
    EXPECT_EQ(invalid, 1);
}

TEST_F(GameEditBoxTest, KeysPressedInAnEditableBoxGoNoFurther)
{
    CEGUI::Window* panel = create("DefaultWindow", "panel", 0, 0, 300, 100);
    int panelKeys = 0;
    panel->subscribeEvent(CEGUI::Window::EventKeyDown, [&](const CEGUI::EventArgs&) {
        ++panelKeys;
        return false;
    });
    QGUI::CGameEditBox* inner = make("inner", "H/GameEditBox", panel);
    for (UINT key : {UINT('A'), UINT(VK_RETURN), UINT(VK_TAB), UINT(VK_F1)})
    {
        EXPECT_TRUE(send(WM_KEYDOWN, key)) << key;
        send(WM_KEYUP, key);
    }
    EXPECT_EQ(panelKeys, 0);
    EXPECT_TRUE(isNil("enter_runs"));

    // A read-only box lets them go on.
    inner->setReadOnly(true);
    send(WM_KEYDOWN, 'A');
    EXPECT_FALSE(send(WM_KEYDOWN, VK_RETURN));
    EXPECT_EQ(panelKeys, 2);
    EXPECT_EQ(number("enter_runs"), 1);
}

// Keys are kept by counting the box as the modal window while it handles
// them; a modal window a handler opens meanwhile stays modal.
TEST_F(GameEditBoxTest, AModalWindowChosenWhileAKeyIsHandledStays)
{
    CEGUI::GUIContext& ctx = CEGUI::System::getSingleton().getDefaultGUIContext();
    CEGUI::Window* dialog = create("DefaultWindow", "dialog", 300, 300, 50, 50);
    EXPECT_EQ(ctx.getModalWindow(), nullptr);
    box->subscribeEvent(CEGUI::Editbox::EventTextAccepted, [dialog](const CEGUI::EventArgs&) {
        dialog->setModalState(true);
        return true;
    });
    EXPECT_TRUE(send(WM_KEYDOWN, 'A'));
    EXPECT_EQ(ctx.getModalWindow(), nullptr);
    EXPECT_TRUE(send(WM_KEYDOWN, VK_RETURN));
    EXPECT_EQ(ctx.getModalWindow(), dialog);
}

TEST_F(GameEditBoxTest, EveryEditBoxValidatesAndAStockSpinnerLoads)
{
    HandleBase handle;
    QGUI::IPanel* panel = gui->CreatePanel(&handle, "Form");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(gui->AddPanelToRoot(&handle));
    CEGUI::Window* form = root->getChild("Form");
    auto* spinner = dynamic_cast<CEGUI::Spinner*>(form->getChild("Count"));
    ASSERT_NE(spinner, nullptr);
    auto typeInto = [this](CEGUI::Window* w, const std::string& typed) {
        w->activate();
        type(typed);
        return std::string(w->getText().c_str());
    };
    EXPECT_EQ(typeInto(form->getChild("Digits"), "1a2"), "12");
    EXPECT_EQ(typeInto(spinner->getChild(CEGUI::Spinner::EditboxName), "5x"), "50");
    EXPECT_EQ(spinner->getCurrentValue(), 50.0);
    // The pattern that does not compile is reported; the box goes on.
    bool reported = false;
    for (const auto& line : logger->lines)
        reported |= line.second == CEGUI::Errors && line.first.find("Bad RegEx set: '['") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_EQ(typeInto(form->getChild("Broken"), "ok"), "ok");
    // The module's own edit boxes too.
    box->setProperty("ValidationString", "[0-9]*");
    EXPECT_EQ(typeInto(box, "3b"), "3");
    gui->ReleasePanel(&handle);
    frame();
}

// Typing into a box whose pattern backtracks exponentially: the match stops
// at its bounds and the key is refused as invalid, with one warning.
TEST_F(GameEditBoxTest, AMatchOutOfBoundsRefusesTheKeyAndABadPatternKeepsTheOldOne)
{
    HandleBase handle;
    ASSERT_NE(gui->CreatePanel(&handle, "Form"), nullptr);
    ASSERT_TRUE(gui->AddPanelToRoot(&handle));
    CEGUI::Window* form = root->getChild("Form");
    CEGUI::Window* words = form->getChild("Words");
    words->activate();
    const size_t logged = logger->lines.size();
    const std::string word(30, 'a');
    type(word + "!!");
    EXPECT_EQ(words->getText(), word.c_str());
    type("b");
    EXPECT_EQ(words->getText(), (word + "b").c_str());
    int errors = 0, warnings = 0;
    for (size_t i = logged; i < logger->lines.size(); ++i)
    {
        errors += logger->lines[i].second == CEGUI::Errors;
        warnings += logger->lines[i].second == CEGUI::Warnings;
    }
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(warnings, 1);

    // The layout set a pattern that does not compile; so does every try.
    CEGUI::Window* broken = form->getChild("Broken");
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        EXPECT_EQ(broken->getProperty("ValidationString"), ".*");
        EXPECT_THROW(broken->setProperty("ValidationString", "["), CEGUI::InvalidRequestException);
    }
    gui->ReleasePanel(&handle);
    frame();
}

TEST_F(GameEditBoxTest, PropertiesAndTheRichContentEdit)
{
    EXPECT_EQ(box->getProperty("Numeric"), "False");
    EXPECT_EQ(box->getProperty("MaxNumber"), "4294967295");
    box->setProperty("MaxNumber", "-1");
    EXPECT_EQ(box->getMaxNumber(), 0xFFFFFFFFu);
    EXPECT_EQ(box->FindSharePros("Numeric"), box->getPropertyInstance("Numeric"));
    EXPECT_EQ(box->FindSharePros("Text"), nullptr);

    // The same box under its own type and renderer.
    auto* rich = make("rich", "H/RichContentEdit");
    ASSERT_NE(dynamic_cast<QGUI::CRichContentEdit*>(rich), nullptr);
    rich->setProperty("Numeric", "True");
    rich->setProperty("MaxNumber", "9");
    type("7a8");
    EXPECT_EQ(rich->getText(), "9");
    frame();
    EXPECT_FALSE(quadsOfColour(looks::kEditEnabled).empty());
}
} // namespace
