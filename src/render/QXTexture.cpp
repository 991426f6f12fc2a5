/*
 * Wraps a host texture as a GUI-library texture with three possible sources. It can be a .tex or
 * .tga file loaded by the host's texture manager from the resource group's directory, pixels
 * copied into a newly created A8R8G8B8 host texture, or a 1 x 1 placeholder that stands for a game
 * object by id and render operation. Every loader first tells the renderer and releases the
 * previous host texture, so each load replaces the old state. Size and texel scaling come from the
 * host texture after a successful load. Failures are logged once per path or name through the
 * renderer's shared failure list.
 */
#include "render/QXTexture.h"

#include <CEGUI/Logger.h>
#include <CEGUI/System.h>

#include <string>

#include "render/QXRenderer.h"
#include "render/QXResourceProvider.h"

namespace QXUI
{
namespace
{
// The directory registered for a resource group, as registered.
CEGUI::String GroupDirectory(CEGUI::ResourceProvider* provider, const CEGUI::String& group)
{
    // A null provider falls back to the system's provider, when a system exists.
    if (!provider)
    {
        CEGUI::System* system = CEGUI::System::getSingletonPtr();
        provider = system ? system->getResourceProvider() : nullptr;
    }
    // The module's provider answers with the directory exactly as registered and a default
    // provider with its own record. Any other provider yields an empty prefix, so the bare file
    // name is passed to the host.
    if (auto* own = dynamic_cast<CQXResourceProvider*>(provider))
        return own->getGroupDirectory(group);
    if (auto* plain = dynamic_cast<CEGUI::DefaultResourceProvider*>(provider))
        return plain->getResourceGroupDirectory(group);
    return CEGUI::String();
}
} // namespace

CQXTexture::CQXTexture(CQXRenerder& owner, const CEGUI::String& name)
    : d_renderer(owner), d_name(name), d_size(0, 0), d_texelScaling(0, 0)
{
}

CQXTexture::~CQXTexture()
{
    releaseHostTexture();
}

IQXTextureManager* CQXTexture::textureManager() const
{
    IQXRender* render = d_renderer.getRenderInterface();
    // Null when the renderer has no render interface; the loaders then return without a host
    // texture.
    return render ? render->GetTextureManager() : nullptr;
}

void CQXTexture::releaseHostTexture()
{
    if (!d_hostTexture)
        return;
    // The renderer stops tracking the host texture before it is released.
    d_renderer.forgetHostTexture(d_hostTexture);
    d_hostTexture->Release();
    d_hostTexture = nullptr;
}


void CQXTexture::setSizeFromHost()
{
    // Host dimensions are stored in 16 bits, so only sizes up to 65535 keep their value.
    d_width = static_cast<uint16_t>(d_hostTexture->GetWidth());
    d_height = static_cast<uint16_t>(d_hostTexture->GetHeight());
    updateCeguiSize();
}

void CQXTexture::updateCeguiSize()
{
    d_size = CEGUI::Sizef(d_width, d_height);
    // Texel scaling is the reciprocal of the size; e.g. 256 x 128 gives (1/256, 1/128). A zero
    // dimension gives 0 instead of a division by zero.
    d_texelScaling = CEGUI::Vector2f(d_width ? 1.0f / d_width : 0.0f,
                                     d_height ? 1.0f / d_height : 0.0f);
}

// Each loader tells the renderer first: quads it made ready with this
// texture's old state are made again before they are drawn.
void CQXTexture::makeGameObject(uint32_t objectId, uint32_t renderOp)
{
    d_renderer.textureChanged();
    releaseHostTexture();
    d_objectId = objectId;
    d_renderOp = renderOp;
    d_isGameObject = true;
    // A game object reports 1 x 1, so its texel scaling is (1, 1).
    d_width = d_height = 1;
    updateCeguiSize();
}

void CQXTexture::loadFromFile(const CEGUI::String& filename, const CEGUI::String& resourceGroup)
{
    d_renderer.textureChanged();
    releaseHostTexture();
    // Cleared before the manager check, so a load that fails for any reason leaves a plain texture
    // with no host texture.
    d_isGameObject = false;
    // The file goes to the host's texture manager rather than through the provider's file reading;
    // only the group's directory prefix comes from the provider.
    const CEGUI::String path = GroupDirectory(d_renderer.getResourceProvider(), resourceGroup) + filename;
    const std::string name = filename.c_str();
    const size_t dot = name.rfind('.');
    // The extension is everything after the last dot and is compared case-sensitively: 'a.TGA' is
    // refused, and a name without a dot gives an empty extension.
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);

    IQXTextureManager* manager = textureManager();
    if (!manager)
        return;
    if (ext == "tex")
    {
        d_hostTexture = manager->LoadTexture(path.c_str());
        d_alpha = false;
    }
    else if (ext == "tga")
    {
        // A .tga file loads through LoadTextureEx with 1 and is marked as having alpha; a .tex
        // file is marked opaque.
        d_hostTexture = manager->LoadTextureEx(path.c_str(), 1);
        d_alpha = true;
    }
    else
    {
        reportNotLoaded(path, "the module loads only .tga and .tex texture files");
        return;
    }
    if (d_hostTexture)
        setSizeFromHost();
    else
        reportNotLoaded(path, "the host could not load it");
}

void CQXTexture::reportNotLoaded(const CEGUI::String& path, const char* why)
{
    d_renderer.textureFailures().WarnOnce(path, [why](const CEGUI::String& shown) {
        return "QXUI::CQXTexture: the texture file '" + shown + "' is not loaded: " + why +
               "; what uses it draws nothing.";
    });
}

void CQXTexture::loadFromMemory(const void* pixels, uint32_t width, uint32_t height,
                                int pixelFormat)
{
    d_renderer.textureChanged();
    releaseHostTexture();
    if (!pixels)
    {
        // A placeholder for a game object: the width carries the object id
        // and the pixel format the render operation.
        makeGameObject(width, static_cast<uint32_t>(pixelFormat));
        return;
    }
    d_isGameObject = false;
    IQXTextureManager* manager = textureManager();
    if (!manager)
        return;
    // The host texture is created as A8R8G8B8 whatever the source format; the source format
    // reaches UpdateTexture only as 0 for PF_RGB and 1 otherwise.
    IQXHostTexture* created = manager->CreateTexture(width, height, QXTEXFMT_A8R8G8B8);
    if (!created)
    {
        // Keyed by the texture's name, since a memory texture has no file path.
        d_renderer.textureFailures().LogOnce(d_name, CEGUI::Errors, [=](const CEGUI::String& shown) {
            return "QXUI::CQXTexture: the host could not create a " + std::to_string(width) + " x " +
                   std::to_string(height) + " texture for '" + shown + "'; what uses it draws nothing.";
        });
        return;
    }
    d_hostTexture = created;
    manager->UpdateTexture(created, 0, 0, pixels, width, height, pixelFormat == PF_RGB ? 0 : 1);
    d_alpha = true;
    setSizeFromHost();
}

void CQXTexture::updateFromMemory(int x, int y, const void* pixels, uint32_t width,
                                  uint32_t height, int pixelFormat)
{
    // Only a texture with a host texture takes updates; game objects and failed loads ignore them.
    if (!d_hostTexture || !pixels)
        return;
    if (IQXTextureManager* manager = textureManager())
        manager->UpdateTexture(d_hostTexture, x, y, pixels, width, height,
                               pixelFormat == PF_RGB ? 0 : 1);
}

void CQXTexture::loadFromMemory(const void* buffer, const CEGUI::Sizef& buffer_size,
                                PixelFormat pixel_format)
{
    loadFromMemory(buffer, static_cast<uint32_t>(buffer_size.d_width),
                   static_cast<uint32_t>(buffer_size.d_height), static_cast<int>(pixel_format));
}

void CQXTexture::blitFromMemory(const void* sourceData, const CEGUI::Rectf& area)
{
    // Area edges truncate to integers and the pixels are taken as PF_RGBA; e.g. a rect at (10.7,
    // 4.2) sized 32.9 x 8 updates 32 x 8 pixels at (10, 4).
    updateFromMemory(static_cast<int>(area.left()), static_cast<int>(area.top()), sourceData,
                     static_cast<uint32_t>(area.getWidth()), static_cast<uint32_t>(area.getHeight()),
                     PF_RGBA);
}

void CQXTexture::blitToMemory(void*)
{
    if (CEGUI::Logger* logger = CEGUI::Logger::getSingletonPtr())
        logger->logEvent(
            "QXUI::CQXTexture::blitToMemory: reading a host texture back is not supported.",
            CEGUI::Errors);
}

bool CQXTexture::isPixelFormatSupported(const PixelFormat fmt) const
{
    // These are the two formats the update path tells apart.
    return fmt == PF_RGB || fmt == PF_RGBA;
}
} // namespace QXUI
