// The window-factory table and the window-renderer-factory table. Each
// later widget adds its row to each table in table order.
#include "widgets/WidgetFactories.h"

#include <CEGUI/Exceptions.h>
#include <CEGUI/Logger.h>
#include <CEGUI/WindowFactoryManager.h>
#include <CEGUI/WindowRendererManager.h>

#include "richtext/GameMultiLine.h"
#include "richtext/GameMultiLineRenderer.h"
#include "richtext/GuideBox.h"
#include "widgets/BuffIcon.h"
#include "widgets/BuffIconRenderer.h"
#include "widgets/ChatEditBox.h"
#include "widgets/CreatureViewer.h"
#include "widgets/CreatureViewerRenderer.h"
#include "widgets/DecorateWindow.h"
#include "widgets/EditboxValidation.h"
#include "widgets/GameChatBox.h"
#include "widgets/GameEditBox.h"
#include "widgets/GameEditBoxRenderer.h"
#include "widgets/GameMultiColumnList.h"
#include "widgets/GameMultilineEditbox.h"
#include "widgets/GameProgressBar.h"
#include "widgets/GameProgressBarRenderer.h"
#include "widgets/GameTooltip.h"
#include "widgets/GameTooltipRenderer.h"
#include "widgets/GamePushButton.h"
#include "widgets/GameValueText.h"
#include "widgets/GameValueTextRenderer.h"
#include "widgets/HTMLWindow.h"
#include "widgets/ItemIcon.h"
#include "widgets/ItemIconRenderer.h"
#include "widgets/TabControlForChat.h"
#include "widgets/ThinkableFrameWindow.h"

namespace QGUI
{
// The factory of a widget class, built on first use with its window type.
template <class Widget>
CEGUI::WindowFactory& WindowFactoryFor(const char* type)
{
    // One static per widget class: the type given on the first call is the one the factory keeps,
    // and later calls return that same factory whatever type they pass.
    static CWidgetFactory<Widget> factory(type);
    return factory;
}

// The factory of a window renderer, built on first use with its type.
template <class Renderer>
CEGUI::WindowRendererFactory& RendererFactoryFor(const char* type)
{
    // Same rule as WindowFactoryFor: the first call's type is kept for the life of the program.
    static CRendererFactory<Renderer> factory(type);
    return factory;
}

typedef CWidgetFactory<CItemIcon> CItemIconFactory;
typedef CWidgetFactory<CGameValueText> CGameValueTextFactory;
typedef CWidgetFactory<CCreatureViewer> CCreatureViewerFactory;
typedef CWidgetFactory<CPercentBar> CPercentBarFactory;
typedef CWidgetFactory<CSpellIcon> CSpellIconFactory;
typedef CWidgetFactory<CQXDecorateWindow> CQXDecorateWindowFactory;
typedef CWidgetFactory<GameProgressBar> GameProgressBarFactory;
typedef CWidgetFactory<CThinkableFrameWindow> CThinkableFrameWindowFactory;
typedef CWidgetFactory<CGamePushButton> CGamePushButtonFactory;
typedef CWidgetFactory<CGameMultiLine> CGameMultiLineFactory;
typedef CWidgetFactory<GuideBox> GuideBoxFactory;
typedef CWidgetFactory<CGameEditBox> CGameEditBoxFactory;
typedef CWidgetFactory<CGameMultilineInput> CGameMultilineInputFactory;
typedef CWidgetFactory<CRichContentEdit> CRichContentEditFactory;
typedef CWidgetFactory<CTabControlForChat> CTabControlForChatFactory;
typedef CWidgetFactory<CChatEditBox> CChatEditBoxFactory;
typedef CWidgetFactory<CGameMultilineEditbox> CGameMultilineEditboxFactory;
typedef CWidgetFactory<CBuffIcon> CBuffIconFactory;
typedef CWidgetFactory<CQXToolTip> CQXToolTipFactory;
typedef CWidgetFactory<CGameChatBox> CGameChatBoxFactory;
} // namespace QGUI

namespace CEGUI
{
// The renderer factory aliases sit in the GUI library's namespace, beside the renderer classes
// they name.
typedef QGUI::CRendererFactory<CItemIconRenderer> CItemIconRendererWRFactory;
typedef QGUI::CRendererFactory<GameProgressBarRenderer> GameProgressBarRendererWRFactory;
typedef QGUI::CRendererFactory<GameMultiLineRenderer> GameMultiLineRendererWRFactory;
typedef QGUI::CRendererFactory<GuideBoxRenderer> GuideBoxRendererWRFactory;
typedef QGUI::CRendererFactory<CRichContentEditRenderer> CRichContentEditRendererWRFactory;
typedef QGUI::CRendererFactory<CGameMultiColumnList> CGameMultiColumnListWRFactory;
typedef QGUI::CRendererFactory<CGameValueTextRenderer> CGameValueTextRendererWRFactory;
typedef QGUI::CRendererFactory<CCreatureViewerRenderer> CCreatureViewerRendererWRFactory;
typedef QGUI::CRendererFactory<CPercentBarRenderer> CPercentBarRendererWRFactory;
typedef QGUI::CRendererFactory<CBuffIconRenderer> CBuffIconRendererWRFactory;
typedef QGUI::CRendererFactory<CQXToolTipRenderer> CQXToolTipRendererWRFactory;
} // namespace CEGUI

namespace QGUI
{
namespace
{
// Pairs a window type with the function that returns its factory; the function is handed the row's
// own type, so that string is what the factory is built with. The HTML window's row calls its
// factory's Instance function the same way.
struct WindowFactoryRow
{
    const char* type;
    CEGUI::WindowFactory& (*factory)(const char* type);
};

// Window factories, in the order they are added.
const WindowFactoryRow kWindowFactories[] = {
    {"QXGame/ItemIcon", &WindowFactoryFor<CItemIcon>},
    {"QXGame/GameValueText", &WindowFactoryFor<CGameValueText>},
    {"QXGame/CreatureViewer", &WindowFactoryFor<CCreatureViewer>},
    {"QXGame/GameMultiLine", &WindowFactoryFor<CGameMultiLine>},
    {"QXGame/Tooltip", &WindowFactoryFor<CQXToolTip>},
    {"QXGame/PercentBar", &WindowFactoryFor<CPercentBar>},
    {"QXGame/SpellIcon", &WindowFactoryFor<CSpellIcon>},
    {"QXGame/DecorateWindow", &WindowFactoryFor<CQXDecorateWindow>},
    {"QXGame/GameEditBox", &WindowFactoryFor<CGameEditBox>},
    {"QXGame/GameChatBox", &WindowFactoryFor<CGameChatBox>},
    {"QXGame/BuffIcon", &WindowFactoryFor<CBuffIcon>},
    {"QXGame/GameMultilineInput", &WindowFactoryFor<CGameMultilineInput>},
    {"QXGame/RichContentEdit", &WindowFactoryFor<CRichContentEdit>},
    {"QXGame/GameProgressBar", &WindowFactoryFor<GameProgressBar>},
    {"QXGame/CThinkableFrameWindow", &WindowFactoryFor<CThinkableFrameWindow>},
    {"QXGame/TabControlForChat", &WindowFactoryFor<CTabControlForChat>},
    {"QXGame/GamePushButton", &WindowFactoryFor<CGamePushButton>},
    {"QXGame/ChatEditBox", &WindowFactoryFor<CChatEditBox>},
    {"QXGame/GuideBox", &WindowFactoryFor<GuideBox>},
    {"QXGame/HTMLWindow", &CHTMLWindowFactory::Instance},
    {"QXGame/GameMultilineEditbox", &WindowFactoryFor<CGameMultilineEditbox>},
};

// Same shape for renderers; a row with a null type marks the end, and every loop over these tables
// stops there.
struct RendererFactoryRow
{
    const char* type;
    CEGUI::WindowRendererFactory& (*factory)(const char* type);
};

// Window-renderer factories; the row with a null type ends the table.
const RendererFactoryRow kRendererFactories[] = {
    {"QXGame/ItemIcon", &RendererFactoryFor<CEGUI::CItemIconRenderer>},
    {"QXGame/GameValueText", &RendererFactoryFor<CEGUI::CGameValueTextRenderer>},
    {"QXGame/CreatureViewer", &RendererFactoryFor<CEGUI::CCreatureViewerRenderer>},
    {"QXGame/GameMultiLineRenderer", &RendererFactoryFor<CEGUI::GameMultiLineRenderer>},
    {"QXGame/PercentBar", &RendererFactoryFor<CEGUI::CPercentBarRenderer>},
    {"QXGame/BuffIcon", &RendererFactoryFor<CEGUI::CBuffIconRenderer>},
    {"QXGame/RichContentEditRenderer", &RendererFactoryFor<CEGUI::CRichContentEditRenderer>},
    {"QXGame/GameProgressBarRenderer", &RendererFactoryFor<CEGUI::GameProgressBarRenderer>},
    {"QGUI/MultiColumnList", &RendererFactoryFor<CEGUI::CGameMultiColumnList>},
    {"QXGame/GuideBox", &RendererFactoryFor<CEGUI::GuideBoxRenderer>},
    {nullptr, nullptr},
};

// Window renderers the module's own window classes need that are not rows
// of the table: registered with the window factories, but neither walked
// nor counted by the table's registration.
const RendererFactoryRow kRenderersBesideTable[] = {
    {"QXGame/TooltipRenderer", &RendererFactoryFor<CEGUI::CQXToolTipRenderer>},
    {nullptr, nullptr},
};

// Adds a renderer factory unless one of its type is present.
void AddUnlessPresent(const RendererFactoryRow& row)
{
    CEGUI::WindowRendererManager& renderers = CEGUI::WindowRendererManager::getSingleton();
    // The presence check lets a row be offered twice (by AddAllRendererFactories and again by
    // AddRendererFactory) without the manager seeing a duplicate; the type already present is
    // logged and kept.
    if (renderers.isFactoryPresent(row.type))
    {
        CEGUI::Logger::getSingleton().logEvent(CEGUI::String("WindowRenderer factory '") + row.type +
                                                   "' appears to be already registered, skipping.",
                                               CEGUI::Standard);
        return;
    }
    // The factory is a function-local static, so the manager is given a pointer that stays valid
    // to program end.
    renderers.addFactory(&row.factory(row.type));
}
} // namespace

void AddWindowFactories()
{
    CEGUI::WindowFactoryManager& windows = CEGUI::WindowFactoryManager::getSingleton();
    // Each row gets its own try, so a type already registered (AlreadyExistsException) skips only
    // that row and the rows after it are still added in table order.
    for (const WindowFactoryRow& row : kWindowFactories)
    {
        try
        {
            windows.addFactory(&row.factory(row.type));
        }
        catch (const CEGUI::AlreadyExistsException&)
        {
            // The GUI system has logged the clash; the other types still join.
        }
    }
}

void ReplaceStockEditboxFactory()
{
    CEGUI::WindowFactoryManager& windows = CEGUI::WindowFactoryManager::getSingleton();
    // The stock Editbox type is taken over: its factory is removed first, because adding a second
    // factory for a type throws, and from then on every window of the stock Editbox type is built
    // as a CValidatedEditbox. Unlike the table loop, this add is not caught.
    const CEGUI::String& type = CEGUI::Editbox::WidgetTypeName;
    windows.removeFactory(type);
    windows.addFactory(&WindowFactoryFor<CValidatedEditbox>(type.c_str()));
}

unsigned int AddAllRendererFactories()
{
    // Counts the rows walked, whether added or skipped as present; with this table it returns 10,
    // and kRenderersBesideTable is not included.
    unsigned int rows = 0;
    // rows is bumped in the loop's step, after each row is offered, and the null-type row ends the
    // loop uncounted.
    for (const RendererFactoryRow* row = kRendererFactories; row->type; ++row, ++rows)
        AddUnlessPresent(*row);
    return rows;
}

void AddRenderersBesideTable()
{
    for (const RendererFactoryRow* row = kRenderersBesideTable; row->type; ++row)
        AddUnlessPresent(*row);
}

bool AddRendererFactory(const CEGUI::String& type)
{
    // Looks one type up in the main table, then in the one beside it; the first match is offered
    // and true returned. For example, "QXGame/Tooltip" is a window type but not a renderer type
    // (its renderer is "QXGame/TooltipRenderer"), so it returns false.
    for (const RendererFactoryRow* table : {kRendererFactories, kRenderersBesideTable})
    {
        for (const RendererFactoryRow* row = table; row->type; ++row)
        {
            // The comparison is between a CEGUI::String and a C string; row->type is never null
            // here, since the loop stops at the end row.
            if (type == row->type)
            {
                AddUnlessPresent(*row);
                return true;
            }
        }
    }
    return false;
}

unsigned int WindowFactoryCount()
{
    // The window table has no end row, so its whole length counts: 21 rows.
    return sizeof(kWindowFactories) / sizeof(kWindowFactories[0]);
}

const char* WindowFactoryType(unsigned int row)
{
    // A row past the end gives null; with 21 rows, row 21 gives null.
    return row < WindowFactoryCount() ? kWindowFactories[row].type : nullptr;
}

unsigned int RendererFactoryCount()
{
    // Minus one leaves out the end row: 11 entries, 10 counted, the same number
    // AddAllRendererFactories returns.
    return sizeof(kRendererFactories) / sizeof(kRendererFactories[0]) - 1;
}

const char* RendererFactoryType(unsigned int row)
{
    // Row 10 is the end row; the range check returns null for it before the table is read.
    return row < RendererFactoryCount() ? kRendererFactories[row].type : nullptr;
}
} // namespace QGUI
