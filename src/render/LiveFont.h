// Fonts the module keeps pointers to belong to the GUI library's font
// manager, which destroys them with the schemes that loaded them or when a
// script asks it to. A kept pointer is checked before each use.
#pragma once

namespace CEGUI
{
class Font;
}

namespace QGUI
{
// Whether the font is still one the font manager holds; false for null.
bool IsLiveFont(const CEGUI::Font* font);
} // namespace QGUI
