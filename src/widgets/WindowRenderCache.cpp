/*
 * Keeps a widget's extra imagery in a second geometry buffer made by the module's renderer.
 * Drawables go into that buffer and are also recorded in d_entries, so that one object's drawables
 * can later be taken out by clearing the buffer's drawables and replaying the rest. Images and
 * texts are rendered straight into the buffer under a scoped depth offset and are not recorded.
 * queue ties the buffer to the window's own buffer and adds it to the context's surface. Every
 * method returns early when no buffer exists, as happens when the GUI system is absent or its
 * renderer is not a CQXRenerder.
 */
#include "widgets/WindowRenderCache.h"

#include <CEGUI/Font.h>
#include <CEGUI/Image.h>
#include <CEGUI/RenderingContext.h>
#include <CEGUI/RenderingSurface.h>
#include <CEGUI/System.h>
#include <CEGUI/Window.h>

#include "render/TextPlacement.h"

namespace QGUI
{
namespace
{
// Sets a depth offset for what is appended until the guard goes.
class ZOffset
{
public:
    // The old offset is saved before z is set, so the destructor puts it back even if rendering
    // throws.
    ZOffset(QXUI::CQXGeometryBuffer& buffer, float z) : d_buffer(buffer), d_old(buffer.getZOffset())
    {
        d_buffer.setZOffset(z);
    }
    ~ZOffset() { d_buffer.setZOffset(d_old); }

private:
    QXUI::CQXGeometryBuffer& d_buffer;
    float d_old;
};
} // namespace

// The cache lives in a buffer of the module's renderer; under any other
// renderer it holds nothing.
CWindowRenderCache::CWindowRenderCache()
{
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    // The dynamic_cast gives null for any other renderer, which leaves d_buffer null.
    d_renderer = system ? dynamic_cast<QXUI::CQXRenerder*>(system->getRenderer()) : nullptr;
    if (d_renderer)
        d_buffer = static_cast<QXUI::CQXGeometryBuffer*>(&d_renderer->createGeometryBuffer());
}

CWindowRenderCache::~CWindowRenderCache()
{
    if (d_renderer && d_buffer)
        d_renderer->destroyGeometryBuffer(*d_buffer);
}

void CWindowRenderCache::cacheDrawable(QXUI::IExtraDrawable* object, const CEGUI::Rectf& dest,
                                       float z, const CEGUI::Rectf* clip)
{
    if (!d_buffer || !object)
        return;
    // The clip is stored by value with a flag because the caller's pointer need not outlive the
    // call, and removeDrawables has to replay it later.
    d_entries.push_back(Entry{object, dest, z, clip ? *clip : CEGUI::Rectf(0, 0, 0, 0), clip != nullptr});
    d_buffer->addDrawable(object, dest, z, clip);
}

void CWindowRenderCache::removeDrawables(const QXUI::IExtraDrawable* object)
{
    if (!d_buffer)
        return;
    // Copying the survivors keeps their order: entries A, B, A with A removed leave B.
    std::vector<Entry> kept;
    for (const Entry& e : d_entries)
        if (e.object != object)
            kept.push_back(e);
    if (kept.size() == d_entries.size())
        return;
    // The buffer's drawable list is rebuilt from the kept entries only when something was removed.
    d_entries.swap(kept);
    d_buffer->clearDrawables();
    for (const Entry& e : d_entries)
        d_buffer->addDrawable(e.object, e.dest, e.z, e.clipped ? &e.clip : nullptr);
}

void CWindowRenderCache::cacheImage(const CEGUI::Image& image, const CEGUI::Rectf& dest, float z,
                                    const CEGUI::ColourRect& colours, const CEGUI::Rectf* clip)
{
    if (!d_buffer)
        return;
    // The offset applies only to what image.render appends, and it reverts when the scope ends.
    ZOffset offset(*d_buffer, z);
    image.render(*d_buffer, dest, clip, colours);
}

void CWindowRenderCache::cacheText(const CEGUI::String& text, const CEGUI::Font& font, int format,
                                   const CEGUI::Rectf& area, float z,
                                   const CEGUI::ColourRect& colours, const CEGUI::Rectf* clip)
{
    if (!d_buffer)
        return;
    ZOffset offset(*d_buffer, z);
    TextStyle style;
    style.colours = colours;
    style.clip = clip;
    PlaceText(*d_buffer, font, text, area, format, style, TextBreaks::Spaces);
}

bool CWindowRenderCache::hasCachedImagery() const
{
    return d_buffer && d_buffer->getDrawableCount() > 0;
}

size_t CWindowRenderCache::getDrawableCount() const
{
    return d_buffer ? d_buffer->getDrawableCount() : 0;
}

void CWindowRenderCache::clearCachedImagery()
{
    if (!d_buffer)
        return;
    // The entries are cleared too; otherwise a later removeDrawables would replay drawables that
    // were already cleared.
    d_entries.clear();
    d_buffer->clearDrawables();
    d_buffer->reset();
}

// The buffer's owner is the window's own buffer: it takes the window's
// place and clip from it every time it draws.
void CWindowRenderCache::queue(CEGUI::Window& window, const CEGUI::RenderingContext& ctx, float bias)
{
    if (!d_buffer || !ctx.surface)
        return;
    d_buffer->setOwner(dynamic_cast<const QXUI::CQXGeometryBuffer*>(&window.getGeometryBuffer()), bias);
    ctx.surface->addGeometryBuffer(ctx.queue, *d_buffer);
}
} // namespace QGUI
