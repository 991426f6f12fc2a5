// The command and clickable parsers.
#include "richtext/CommandParsers.h"

#include "richtext/Document.h"
#include "richtext/RichTextServices.h"
#include "richtext/TextBlocks.h"
#include "strtools.h"

namespace QGUI
{
namespace TextParser
{
using TextBlocks::CCmdText;

bool CCmdParser::ParseArgs(const CEGUI::String&, size_t begin, size_t last, IDoc*, IRichTextWindow*)
{
    // The colours are looked up on every parse, so a change to the click colours shows from the
    // next parsed tag onward.
    const uint32_t* click = CColorPropertyManager::Instance().GetClickColors();
    m_Colors = ColorPair{click[CColorPropertyManager::CLICK_TEXT],
                         click[CColorPropertyManager::CLICK_HIGHLIGHT]};
    // Both ends are kept as given; the command's length is worked out only when a block is set up.
    m_CmdStart = begin;
    m_CmdLast = last;
    return true;
}

void CCmdParser::Reset()
{
    // npos in m_CmdStart is the mark SetupBlock checks for a tag without arguments.
    m_CmdStart = CEGUI::String::npos;
    m_CmdLast = CEGUI::String::npos;
}

const ITextFont* CCmdParser::GetBlockFont(IRichTextWindow* window) const
{
    const ITextFont* font = window->GetCmdTextFont();
    return font ? font : window->GetTextFont();
}

ITextBlock* CCmdParser::CreateBlock()
{
    // SetupBlock and its overrides static_cast every block to CCmdText, which holds as long as
    // blocks come from here.
    return new CCmdText;
}

void CCmdParser::SetupBlock(ITextBlock* block, size_t start, size_t length, IDoc* doc)
{
    // The plain-text setup runs first; the command range is then set over it.
    CPlainTextParser::SetupBlock(block, start, length, doc);
    // Without arguments the command stays unset (and sends the empty text).
    auto* command = static_cast<CCmdText*>(block);
    if (m_CmdStart == CEGUI::String::npos)
        command->SetCommandRange(CEGUI::String::npos, CEGUI::String::npos);
    else
        command->SetCommandRange(m_CmdStart, RangeLength(m_CmdStart, m_CmdLast));
}

void COpcodeCmdParser::SetupBlock(ITextBlock* block, size_t start, size_t length, IDoc* doc)
{
    CCmdParser::SetupBlock(block, start, length, doc);
    // Runs after the base setup, so this opcode is what the block keeps.
    static_cast<CCmdText*>(block)->SetOpcode(m_Opcode);
}

bool CClickableNameParser::Layout(IRichTextWindow* window, const CEGUI::String& text, size_t begin,
                                  size_t last, IDoc* doc)
{
    // Layout receives the tag's content, so the name shown becomes the command. It is stored
    // before the base lays the text out into blocks, so each block of a wrapped name gets the
    // whole range.
    m_NameStart = begin;
    m_NameLength = RangeLength(begin, last);
    return CCmdParser::Layout(window, text, begin, last, doc);
}

void CClickableNameParser::SetupBlock(ITextBlock* block, size_t start, size_t length, IDoc* doc)
{
    CCmdParser::SetupBlock(block, start, length, doc);
    auto* command = static_cast<CCmdText*>(block);
    command->SetOpcode(TextBlocks::OPCODE_NAME);
    // Replaces the range that the base just set from the tag's arguments with the name's range.
    command->SetCommandRange(m_NameStart, m_NameLength);
}

void CClickableChannelParser::SetupBlock(ITextBlock* block, size_t start, size_t length, IDoc* doc)
{
    CClickableNameParser::SetupBlock(block, start, length, doc);
    // Overwrites the OPCODE_NAME the parent just set; this call order is what makes the channel
    // opcode stand.
    static_cast<CCmdText*>(block)->SetOpcode(TextBlocks::OPCODE_CHANNEL);
}

CClickableItemNameParser::CClickableItemNameParser(IParserManager* manager)
    : COpcodeCmdParser("I", manager, TextBlocks::OPCODE_ITEM)
{
}

bool CClickableItemNameParser::ParseArgs(const CEGUI::String& text, size_t begin, size_t last,
                                         IDoc* doc, IRichTextWindow* window)
{
    const int itemId = StringToInt(RangeText(text, begin, last).c_str());
    // The scripts answer the item's colour first: they may start another
    // parse, which must find this parser's state unchanged when it returns.
    // No colour from them (0, or a fetch that failed) keeps the click colours.
    uint32_t colour = 0;
    const bool fetched = TextBlocks::FetchItemColour(itemId, colour);
    CCmdParser::ParseArgs(text, begin, last, doc, window);
    // e.g. a fetched colour 0xFF00FF00 shows with an opaque black highlight; a failed fetch or 0
    // keeps the click colours that CCmdParser::ParseArgs set.
    if (fetched && colour != 0)
        m_Colors = ColorPair{colour, kOpaqueBlack};
    // Without a document the id goes unrecorded, but the tag still parses.
    if (doc)
        doc->AddItemRef(itemId);
    return true;
}
} // namespace TextParser
} // namespace QGUI
