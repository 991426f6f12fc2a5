/*
 * Empties the GUI library's dead window pool at once when no call or handler scope is open.
 * Otherwise it marks the pool as waiting, and the outermost call scope empties it when it ends.
 * That later emptying runs from the scope's destructor, so its failures are logged as errors
 * rather than thrown.
 */
#include "core/DispatchScope.h"

#include <CEGUI/Exceptions.h>
#include <CEGUI/Logger.h>
#include <CEGUI/WindowManager.h>

#include <exception>

namespace QGUI
{
int CDispatchScope::s_Depth = 0;
bool CDispatchScope::s_CleanWaiting = false;

namespace
{
void CleanDeadPool()
{
    if (CEGUI::WindowManager* windows = CEGUI::WindowManager::getSingletonPtr())
        windows->cleanDeadPool();
}
} // namespace

void CDispatchScope::RequestDeadPoolClean()
{
    if (s_Depth > 0)
        s_CleanWaiting = true;
    else
        CleanDeadPool();
}

void CDispatchScope::CleanWaitingDeadPool()
{
    if (s_Depth > 0 || !s_CleanWaiting)
        return;
    // Cleared before emptying, so a clean that fails is not tried again at every later call end.
    s_CleanWaiting = false;
    try
    {
        CleanDeadPool();
    }
    catch (const CEGUI::Exception& e)
    {
        if (CEGUI::Logger* logger = CEGUI::Logger::getSingletonPtr())
            logger->logEvent("Emptying the dead window pool failed: " + e.getMessage(), CEGUI::Errors);
    }
    catch (const std::exception& e)
    {
        if (CEGUI::Logger* logger = CEGUI::Logger::getSingletonPtr())
            logger->logEvent(CEGUI::String("Emptying the dead window pool failed: ") + e.what(), CEGUI::Errors);
    }
}
} // namespace QGUI
