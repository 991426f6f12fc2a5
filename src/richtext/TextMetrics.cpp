// Measuring and drawing rich text with a GUI library font.
#include "richtext/TextMetrics.h"

#include <CEGUI/ColourRect.h>
#include <CEGUI/Font.h>
#include <CEGUI/FontGlyph.h>
#include <CEGUI/Image.h>

#include <algorithm>

namespace QGUI
{
namespace
{
// Characters of text[start, start + count) that exist.
size_t ClampCount(const CEGUI::String& text, size_t start, size_t count)
{
    // Cuts the count to the text that exists: for a 10-character text, start 8 and count 5 give 2,
    // and a start at or past the end gives 0.
    const size_t length = text.length();
    if (start >= length)
        return 0;
    return std::min(count, length - start);
}
} // namespace

// Stores the new font and marks every cached slot unknown, since cached advances belong to the
// previous font.
void CFontMetrics::Reset(const CEGUI::Font* font)
{
    m_pFont = font;
    for (Advance& a : m_Cache)
        a = Advance{0.0f, 0.0f, false, false};
}

CFontMetrics::Advance CFontMetrics::LookUp(CEGUI::utf32 codePoint) const
{
    // A code point without a glyph comes back known but not present, so measuring and fitting skip
    // it at no width.
    Advance a{0.0f, 0.0f, true, false};
    if (const CEGUI::FontGlyph* glyph = m_pFont->getGlyphData(codePoint))
    {
        a.present = true;
        a.advance = glyph->getAdvance(1.0f);
        // A glyph without an image covers only its advance.
        a.rendered = glyph->getImage() ? glyph->getRenderedAdvance(1.0f) : a.advance;
    }
    return a;
}

const CFontMetrics::Advance& CFontMetrics::GlyphAdvance(CEGUI::utf32 codePoint) const
{
    // Code points below kCachedCodePoints are looked up once per font; any other goes to
    // m_Scratch, so the reference returned is good only until the next call.
    if (codePoint < kCachedCodePoints)
    {
        Advance& slot = m_Cache[codePoint];
        if (!slot.known)
            slot = LookUp(codePoint);
        return slot;
    }
    m_Scratch = LookUp(codePoint);
    return m_Scratch;
}

float CFontMetrics::GetLineSpacing() const
{
    return m_pFont ? m_pFont->getLineSpacing(1.0f) : 0.0f;
}

float CFontMetrics::GetBaseline() const
{
    return m_pFont ? m_pFont->getBaseline(1.0f) : 0.0f;
}

float CFontMetrics::GetTextExtent(const CEGUI::String& text, size_t start, size_t count,
                                  float offset, float limit) const
{
    if (!m_pFont)
        return 0.0f;
    count = ClampCount(text, start, count);
    const CEGUI::utf32* chars = text.ptr() + start;
    float edge = 0.0f;
    float pen = 0.0f;
    for (size_t i = 0; i < count; ++i)
    {
        const Advance& a = GlyphAdvance(chars[i]);
        if (!a.present)
            continue;
        // The extent is the larger of the pen and the furthest rendered edge, because a glyph's
        // image can reach past its advance.
        edge = std::max(edge, pen + a.rendered);
        pen += a.advance;
        // Stops once offset plus extent passes limit, so the result then only shows the text does
        // not fit, not its full width.
        if (offset + std::max(pen, edge) > limit)
            break;
    }
    return std::max(pen, edge);
}

size_t CFontMetrics::GetCharsThatFit(const CEGUI::String& text, size_t start, size_t count,
                                     float width) const
{
    // Counts advances only: with advances of 6 and width 15, the pen reaches 6, 12, then 18, and 2
    // is returned.
    if (!m_pFont || width <= 0.0f)
        return 0;
    count = ClampCount(text, start, count);
    const CEGUI::utf32* chars = text.ptr() + start;
    float pen = 0.0f;
    for (size_t i = 0; i < count; ++i)
    {
        const Advance& a = GlyphAdvance(chars[i]);
        if (!a.present)
            continue;
        pen += a.advance;
        if (width < pen)
            return i;
    }
    return count;
}

void CFontMetrics::DrawText(CEGUI::GeometryBuffer& buffer, const CEGUI::String& text,
                            size_t start, size_t count, const CEGUI::Vector2f& position,
                            const CEGUI::Rectf& clip, uint32_t colour) const
{
    count = ClampCount(text, start, count);
    if (!m_pFont || count == 0)
        return;
    // One colour goes to all four corners of the drawn text.
    m_pFont->drawText(buffer, text.substr(start, count), position, &clip,
                      CEGUI::ColourRect(CEGUI::Colour(colour)));
}
} // namespace QGUI
