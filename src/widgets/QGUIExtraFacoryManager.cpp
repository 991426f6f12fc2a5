/*
 * Holds the window-type-to-provider table filled in the constructor, stores the main object and
 * opens the widget script package on it, and passes web-window calls through to that object only
 * when it is the module's own CQGUI. RegisterWindowFactories runs the factory steps in a fixed
 * order. The script package is opened whenever a non-null main object differs from the one stored,
 * so storing null and then the same object again opens it again.
 */
#include "widgets/QGUIExtraFacoryManager.h"

#include "IQGUI.h"
#include "core/QGUI.h"
#include "script/WidgetPackage.h"
#include "widgets/WidgetFactories.h"

namespace QGUI
{
QGUIExtraFacoryManager::QGUIExtraFacoryManager()
{
    // Three widget types share the creature provider; any type missing here gets the empty name
    // from GetProviderName.
    m_ProviderNames["QXGame/ItemIcon"] = "GamePackageManagerProxy";
    m_ProviderNames["QXGame/GameValueText"] = "GameCreatureProvider";
    m_ProviderNames["QXGame/PercentBar"] = "GameCreatureProvider";
    m_ProviderNames["QXGame/CreatureViewer"] = "GameCreatureProvider";
    m_ProviderNames["QXGame/SpellIcon"] = "SpellProxyMgr";
    m_ProviderNames["QXGame/BuffIcon"] = "BuffMgr";
}

void QGUIExtraFacoryManager::SetMainObject(IQGUI* main)
{
    // Only a new main object opens the package: opening it again would
    // register its bindings twice.
    const bool changed = main && main != m_pMainObject;
    // Stored even when null, so a null call clears the pointer and HasHTMLWindows and the
    // web-window forwarders then do nothing.
    m_pMainObject = main;
    if (changed)
        main->OpenScriptPackage(&OpenWidgetScriptPackage);
}

const std::string& QGUIExtraFacoryManager::GetProviderName(const CEGUI::String& windowType) const
{
    // A function-local static, so the reference returned for an unknown type stays valid after the
    // call.
    static const std::string none;
    auto it = m_ProviderNames.find(windowType);
    return it == m_ProviderNames.end() ? none : it->second;
}

void QGUIExtraFacoryManager::RegisterWindowFactories()
{
    // The window factories go first; the edit box swap then removes the stock Editbox factory and
    // adds its own under the same type; the renderer steps skip any type already present.
    AddWindowFactories();
    ReplaceStockEditboxFactory();
    AddAllRendererFactories();
    AddRenderersBesideTable();
}

namespace
{
// The module's own main object behind the stored one; null for any other.
CQGUI* ModuleMainObject(IQGUI* main)
{
    return dynamic_cast<CQGUI*>(main);
}
} // namespace

bool QGUIExtraFacoryManager::HasHTMLWindows() const
{
    return m_pMainObject && m_pMainObject->HasHTMLWindow();
}

void QGUIExtraFacoryManager::OnMainWindowMoved(int flag)
{
    CQGUI* main = ModuleMainObject(m_pMainObject);
    // Only flag 0 is passed on; any other flag, or a main object that is not a CQGUI, is ignored.
    if (flag == 0 && main)
        main->OnMainWindowMoved();
}

void QGUIExtraFacoryManager::RegisterWebWindow(IWebWindow* window)
{
    if (CQGUI* main = ModuleMainObject(m_pMainObject))
        main->RegisterWebWindow(window);
}

void QGUIExtraFacoryManager::UnregisterWebWindow(IWebWindow* window)
{
    if (CQGUI* main = ModuleMainObject(m_pMainObject))
        main->UnregisterWebWindow(window);
}
} // namespace QGUI
