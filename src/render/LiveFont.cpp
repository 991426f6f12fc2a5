/*
 * Checks a font pointer by walking the font manager's fonts and comparing addresses; a null font
 * or no manager gives false.
 */
#include "render/LiveFont.h"

#include <CEGUI/FontManager.h>

namespace QGUI
{
bool IsLiveFont(const CEGUI::Font* font)
{
    CEGUI::FontManager* fonts = CEGUI::FontManager::getSingletonPtr();
    if (!font || !fonts)
        return false;
    for (CEGUI::FontManager::FontIterator it = fonts->getIterator(); !it.isAtEnd(); ++it)
        if (it.getCurrentValue() == font)
            return true;
    return false;
}
} // namespace QGUI
