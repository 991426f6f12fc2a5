// The host engine client, "QEngineClient001": the game side of the host.
#pragma once

#include <cstdint>

#include "interface.h"

#define QENGINECLIENT_INTERFACE_VERSION "QEngineClient001"

class KeyValues;

// Fields of the display-mode record that the module reads, to convert
// between the screen (SetScreenSize, winservices.h) and the drawing surface
// (IQGUI::TransformScreenRect): for mouse moves while a web-page window
// holds a native web control, and to place web controls. A windowed host, whose client area is
// the surface, passes unscaled 1, offsetEighth 0 and the surface's size.
struct QDisplayMode
{
    uint8_t hostReserved0[10];
    uint16_t width;           // byte 10: drawing surface width, pixels
    uint16_t height;          // byte 12: drawing surface height, pixels
    uint8_t hostReserved1[8];
    uint8_t unscaled;         // byte 22: non-zero: screen pixels are surface
                              // pixels, nothing is scaled
    uint8_t offsetEighth;     // byte 23: non-zero: the surface lies height / 8
                              // pixels below the screen's top
};

// The record answered by GetMainWindow; its first field is the game window.
struct QMainWindowRecord
{
    void* hwnd;
};

class IQEngineClient : public IBaseInterface
{
public:
    // A message in the local code page; true = accepted (the receiver owns it).
    // The module's messages and their keys: docs/host.md.
    virtual bool RecvKeyVal(KeyValues* message) = 0;
    // Fills the reply; true when the game answered. The requests, their keys
    // and the reply keys read: docs/host.md.
    virtual bool QueryKeyVal(KeyValues* request, KeyValues* reply) = 0;
    // Draws the game's picture of an object in a window, at once: called
    // during IQGUI::Update among the drawer's calls, in the same back-to-front
    // order (see IQXRender.h), for the windows that show game objects:
    // - objectId, renderOp: an item or spell icon's object with its
    //   "RenderOper" (RenderMap 0, RenderIcon 1, RenderLargeIcon 2,
    //   RenderSmallIcon 3, RenderDarkIcon 17, RenderForceDarkIcon 33); a buff
    //   icon's object with 1; a creature viewer's creature with its
    //   "RenderOper" (0 to 3); a window whose "Sparking" is not 0: the
    //   object the game names for "GameCreatureProvider" / "WhichOne" =
    //   "Sparking", with that value; a rich-text picture or emote: the
    //   object the game names for "WhichOne" = "Picture" (0 when it names
    //   none), with the picture's group << 16 | number (docs/widgets.md,
    //   docs/markup.md).
    //   A window with no object (an empty slot) asks for object 0 in every
    //   frame: draw nothing for 0.
    // - anchorX, anchorY: where the picture is anchored, in screen pixels:
    //   the window's point that its renderer's "ImageOffset" names (an icon's
    //   centre by default), or a rich-text picture's top-left corner.
    // - width, height: the size of the window's inner area, not a corner;
    //   for a rich-text picture too (the rich-text window's size, not the
    //   picture's: draw the picture at its own size, that of GetPicture's
    //   texture, IQXRender.h). Like the drawer's corners, all four are moved
    //   half a pixel and truncated toward zero: a 48 x 48 icon at (100, 100)
    //   passes the anchor (123, 123) and the size 47 x 47.
    // - z: the window's depth (IQXRender.h).
    // - texRect: the part of the area that is not clipped, {left, top,
    //   right, bottom} as fractions of it truncated to integers: left and
    //   top are always 0, right and bottom 1 when that edge shows and 0 when
    //   it is clipped; {0, 0, 1, 1} is the whole area. Rich-text pictures are
    //   clipped to the window's text area, which is not passed: when that
    //   lies inside the window (as in the sample) they come with {0, 0, 0, 0}.
    virtual void RenderObjectQuad(uint32_t objectId, int anchorX, int anchorY, int width,
                                  int height, float z, uint32_t renderOp, const int* texRect) = 0;
    // Asked before each quad drawn outside the windows' drawing (the mouse
    // cursor); true: do not draw it now. The host's own IQGUI::DrawText
    // calls are drawn whatever the answer.
    virtual bool IsGuiRenderSuppressed() = 0;
    virtual const QDisplayMode* GetDisplayMode() = 0;
    virtual const QMainWindowRecord* GetMainWindow() = 0;
};
