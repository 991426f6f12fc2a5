// The host render interface, "QXRender": textures and the 2D drawer the
// interface draws with. Everything the module draws goes through DrawQuad
// and DrawQuadAlpha during IQGUI::Update (the mouse cursor included) or
// during the host's own IQGUI::DrawText calls; the pictures of game objects
// go to the engine client instead (IQEngineClient::RenderObjectQuad).
// The interface's cursor is drawn only while the module keeps the system
// cursor hidden (IQGUI::ShowSystemCursor): not while a web-page window
// holds a native web control, unless the host calls ShowSystemCursor(false).
#pragma once

#include <cstdint>

#include "interface.h"

#define QXRENDER_INTERFACE_VERSION "QXRender"

// Format code of every texture the module creates in memory.
enum { QXTEXFMT_A8R8G8B8 = 21 };

class IQXHostTexture
{
public:
    virtual void HostSlot0() {}
    // The module is done with the texture. It releases a texture when it
    // loads another picture into the same GUI texture or destroys that
    // texture; IQGUI::ShutDown releases none (see IQGUI.h).
    virtual void Release() = 0;
    // The size in texels; the module keeps 16 bits of each.
    virtual uint32_t GetWidth() = 0;
    virtual uint32_t GetHeight() = 0;

protected:
    ~IQXHostTexture() {}
};

class IQXTextureManager
{
public:
    virtual void HostSlot0() {}
    virtual void HostSlot1() {}
    virtual void HostSlot2() {}
    // Texture files. The path is relative to the resource root, with '\'
    // separators: the directory of the file's resource group (for an
    // imageset "resource\UI\imagesets\") followed by the file name as the
    // imageset's "imagefile" gives it. The host reads the file (the way its
    // file system reads path id "GAME") and decodes it; null when it cannot.
    // The module chooses by the file name's extension, letter case counting:
    // - ".tex" (a format of the host's own; the module never reads the bytes)
    //   goes to LoadTexture, and its quads to DrawQuad (no blending);
    // - ".tga" goes to LoadTextureEx(path, 1), and its quads to
    //   DrawQuadAlpha. The sample's QXLook.tga is a 32-bit true-colour TGA,
    //   run-length encoded, rows from the bottom (descriptor 0x08); a host
    //   should take types 2 and 10, 24 and 32 bits, either row order.
    // Other extensions (".png", ".TGA") reach no host call.
    virtual IQXHostTexture* LoadTexture(const char* path) = 0;
    virtual void HostSlot4() {}
    virtual void HostSlot5() {}
    virtual void HostSlot6() {}
    virtual IQXHostTexture* LoadTextureEx(const char* path, int alpha) = 0;
    virtual void HostSlot8() {}
    virtual void HostSlot9() {}
    virtual void HostSlot10() {}
    virtual void HostSlot11() {}
    // The host texture of a game picture (rich-text pictures and emotes);
    // the module only reads its size, to lay the text out, and never
    // releases it. The picture itself is drawn by RenderObjectQuad, at this
    // size. Null: the picture takes no room in the line.
    virtual IQXHostTexture* GetPicture(uint32_t group, uint32_t number) = 0;
    virtual void HostSlot13() {}
    // An empty texture for pixels the module makes (the glyph sheets of its
    // fonts); format is always QXTEXFMT_A8R8G8B8 (21). Its quads go to
    // DrawQuadAlpha. Null: the texture stays empty and draws nothing.
    virtual IQXHostTexture* CreateTexture(uint32_t width, uint32_t height, int format) = 0;
    virtual void HostSlot15() {}
    // Copies width x height pixels of 4 bytes each, rows from the top, into
    // the texture with their top-left at (x, y). alpha is 1 when the fourth
    // byte of each pixel is alpha (always, in practice: glyph sheets are
    // white pixels whose alpha is the glyph's coverage, so the order of the
    // colour bytes does not show), 0 for pixels without alpha.
    virtual void UpdateTexture(IQXHostTexture* texture, int x, int y, const void* pixels,
                               uint32_t width, uint32_t height, int alpha) = 0;

protected:
    ~IQXTextureManager() {}
};

// Both draw calls take the same arguments and draw one textured quad at
// once:
// - x, y: the destination's top-left corner in screen pixels. The module
//   moves its quads half a pixel up and left and truncates toward zero: a
//   corner the GUI library puts at 10.0 arrives as 9, one at 10.7 as 10.
// - scale: {x, y}, screen pixels per texel; the destination's size is the
//   source rectangle's size in texels times the scale (not rounded).
// - zero: three floats, always 0.
// - src: the source rectangle {left, top, right, bottom} in texture
//   coordinates 0 to 1; 0 is the texture's left column and its top row (the
//   first row of the picture as the imageset's pixel positions count).
// - colours: four ARGB colours {top-left, top-right, bottom-right,
//   bottom-left}, 0xAARRGGBB, straight (not premultiplied) alpha; each texel
//   is multiplied by the colour interpolated across the quad.
// - z: the depth. A frame's window drawing starts at 1.0 and falls 0.001 per
//   window (a window's pieces a little below it); greater is further back.
//   The calls already come back to front, so the host draws them in call
//   order with blending and needs no depth test. Quads drawn outside the
//   windows (the mouse cursor, the host's DrawText) come at 0.
// DrawQuadAlpha blends the texel over the frame with its alpha (source
// over); it is called for ".tga" textures and the module's own textures.
// DrawQuad is called for ".tex" textures, which are drawn without blending.
// The sample's imagesets pack their images edge to edge: a host that
// samples linearly bleeds the neighbouring images into stretched pieces
// (frame edges, backgrounds), so sample the nearest texel or clamp to src.
class IQXDrawer
{
public:
    virtual void HostSlot0() {}
    virtual void HostSlot1() {}
    virtual void HostSlot2() {}
    virtual void HostSlot3() {}
    virtual void HostSlot4() {}
    virtual void DrawQuad(int x, int y, IQXHostTexture* texture, const float* scale,
                          const float* zero, const float* src, const uint32_t* colours,
                          float z) = 0;
    virtual void HostSlot6() {}
    virtual void HostSlot7() {}
    virtual void HostSlot8() {}
    virtual void HostSlot9() {}
    virtual void HostSlot10() {}
    virtual void DrawQuadAlpha(int x, int y, IQXHostTexture* texture, const float* scale,
                               const float* zero, const float* src, const uint32_t* colours,
                               float z) = 0;

protected:
    ~IQXDrawer() {}
};

class IQXDeviceEventSource
{
public:
    virtual void HostSlot0() {}
    virtual void HostSlot1() {}
    virtual void HostSlot2() {}
    virtual void HostSlot3() {}
    virtual void HostSlot4() {}
    virtual void HostSlot5() {}
    virtual void HostSlot6() {}
    virtual void HostSlot7() {}
    virtual void HostSlot8() {}
    virtual void HostSlot9() {}
    virtual void HostSlot10() {}
    // Removes the listener whose record is at this address.
    virtual void RemoveListener(void* listener) = 0;

protected:
    ~IQXDeviceEventSource() {}
};

// The drawing surface's size in pixels: the interface's screen. Read at
// Init and at IQGUI::UpdateDisplaySize / OnDisplaySizeChanged.
struct QXViewport
{
    uint16_t width;
    uint16_t height;
};

class IQXRender
{
public:
    virtual void HostSlot0() {}
    virtual void HostSlot1() {}
    virtual IQXTextureManager* GetTextureManager() = 0;
    // Asked again for every quad.
    virtual IQXDrawer* GetDrawer() = 0;
    // Two maximum texture sizes; the smaller is the GUI library's limit.
    virtual const uint32_t* GetDeviceCaps() = 0;
    virtual const QXViewport* GetViewport() = 0;
    virtual IQXDeviceEventSource* GetDeviceEventSource() = 0;

protected:
    ~IQXRender() {}
};
