/*
 * Tests for the renderer, its textures and geometry buffers, and the resource provider, run
 * against fakes (fake::Render, fake::Engine, fake::FileSystem). The fakes record draw calls,
 * engine objects, opened files, loads, updates and releases, and each test checks those records. A
 * renderer is built from a render interface and an engine client. Textures come from createTexture
 * and load from memory or file. addQuad either draws straight away or queues for doRender, and
 * geometry buffers turn triangle pairs back into quads. Provider tests cover directory search
 * order and how failed reads leave the data container.
 */
#include <gtest/gtest.h>

#include <CEGUI/Exceptions.h>
#include <CEGUI/Vertex.h>

#include <cmath>

#include "DrawRecorder.h"
#include "FakeHost.h"
#include "render/QXRenderer.h"
#include "render/QXResourceProvider.h"
#include "render/QXTexture.h"

using QXUI::CQXRenerder;
using QXUI::CQXTexture;
using QXUI::QuadColours;

namespace
{
// Four equal corner colours, so tests that only check position or depth can ignore colour order;
// kFullTex spans the whole texture in normalised coordinates.
const QuadColours kWhite{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
const CEGUI::Rectf kFullTex(0, 0, 1, 1);

// Each test gets fresh fakes, so counters such as draws, updates and releases start empty or zero.
// Renderers hold the fakes' addresses, so the fakes must live at least as long as any renderer
// built in a test.
struct RendererTest : ::testing::Test
{
    fake::Render render;
    fake::Engine engine;

    // A 64 x 32 texture from memory (alpha set).
    CQXTexture* memoryTexture(CQXRenerder& r)
    {
        // Static and zero-filled, so the pixels outlive every texture loaded from them. PF_RGBA
        // makes the texture report alpha.
        static const uint32_t pixels[64 * 32] = {};
        CQXTexture* t = r.createTexture();
        t->loadFromMemory(pixels, 64, 32, CEGUI::Texture::PF_RGBA);
        return t;
    }
};

TEST_F(RendererTest, ConnectsToTheHost)
{
    // Only index 1 matches the expected maximum texture size; the different value at index 0 shows
    // that index 0 is not what getMaxTextureSize reports.
    render.caps[0] = 4096;
    render.caps[1] = 2048;
    CQXRenerder r(&render, &engine);
    EXPECT_EQ(r.getRenderInterface(), &render);
    EXPECT_EQ(r.getEngineClient(), &engine);
    EXPECT_EQ(r.getMaxTextureSize(), 2048u);
    // Width, height and DPI are never set here, so these values come from the fakes' defaults.
    EXPECT_FLOAT_EQ(r.getWidth(), 800.0f);
    EXPECT_FLOAT_EQ(r.getHeight(), 600.0f);
    EXPECT_EQ(r.getDefaultRenderTarget().getArea(), CEGUI::Rectf(0, 0, 800, 600));
    EXPECT_EQ(r.getHorzScreenDPI(), 96u);
}

TEST_F(RendererTest, WithoutARenderInterfaceNothingIsDrawnOrTouched)
{
    {
        CQXRenerder r(nullptr, &engine);
        EXPECT_EQ(r.getRenderInterface(), nullptr);
        // With no render interface, size and caps read as zero, a memory load yields no host
        // texture, and neither immediate nor queued quads reach the host.
        EXPECT_FLOAT_EQ(r.getWidth(), 0.0f);
        EXPECT_EQ(r.getMaxTextureSize(), 0u);
        CQXTexture* t = r.createTexture();
        t->loadFromMemory("abcd", 1, 1, CEGUI::Texture::PF_RGBA);
        EXPECT_EQ(t->getHostTexture(), nullptr);
        r.addQuad(CEGUI::Rectf(0, 0, 10, 10), 0.5f, t, kFullTex, kWhite, 0);
        r.setQueueingEnabled(true);
        r.addQuad(CEGUI::Rectf(0, 0, 10, 10), 0.5f, t, kFullTex, kWhite, 0);
        r.doRender();
    }
    EXPECT_TRUE(render.draws.empty());
    EXPECT_TRUE(render.removedListeners.empty());
}

TEST_F(RendererTest, QueuedQuadsDrawGreatestDepthFirstAndKeepInsertionOrderOnTies)
{
    CQXRenerder r(&render, &engine);
    CQXTexture* t = memoryTexture(r);
    r.setQueueingEnabled(true);
    // Depths 0.5, 0.9, 0.5 come out as 0.9, then the two 0.5 quads in the order they were added,
    // so ties keep insertion order.
    r.addQuad(CEGUI::Rectf(1, 0, 11, 10), 0.5f, t, kFullTex, kWhite, 0);
    r.addQuad(CEGUI::Rectf(2, 0, 12, 10), 0.9f, t, kFullTex, kWhite, 0);
    r.addQuad(CEGUI::Rectf(3, 0, 13, 10), 0.5f, t, kFullTex, kWhite, 0);
    EXPECT_TRUE(render.draws.empty());
    r.doRender();
    ASSERT_EQ(render.draws.size(), 3u);
    // Each x is the rect's left edge shifted by half a pixel and truncated: 2 - 0.5 = 1.5 gives 1,
    // 1 - 0.5 = 0.5 gives 0, 3 - 0.5 = 2.5 gives 2.
    EXPECT_EQ(render.draws[0].x, 1);  // 2 - 0.5 truncated
    EXPECT_EQ(render.draws[1].x, 0);  // 1 - 0.5
    EXPECT_EQ(render.draws[2].x, 2);  // 3 - 0.5
    EXPECT_FLOAT_EQ(render.draws[0].z, 0.9f);

    // Drawing leaves the list; clearing empties it.
    r.doRender();
    // A second doRender draws the same three quads again, so flushing does not empty the queue;
    // only clearRenderList does.
    EXPECT_EQ(render.draws.size(), 6u);
    r.clearRenderList();
    r.doRender();
    EXPECT_EQ(render.draws.size(), 6u);
}

TEST_F(RendererTest, ShiftTruncateScaleAndColourOrder)
{
    CQXRenerder r(&render, &engine);
    CQXTexture* t = memoryTexture(r);
    r.setQueueingEnabled(true);
    // Distinct corner colours, so the check below can show which corners change places on the way
    // to the host.
    const QuadColours colours{0x11111111, 0x22222222, 0x33333333, 0x44444444};
    // Half the texture (32 x 16 texels) stretched over 64 x 64 pixels.
    r.addQuad(CEGUI::Rectf(10.0f, 20.0f, 74.0f, 84.0f), 0.1f, t, CEGUI::Rectf(0, 0, 0.5f, 0.5f),
              colours, 0);
    // 10.7 - 0.5 = 10.2 truncates to 10, so the shifted position is truncated, not rounded.
    r.addQuad(CEGUI::Rectf(10.7f, 20.0f, 20.7f, 30.0f), 0.0f, t, kFullTex, kWhite, 0);
    r.doRender();
    ASSERT_EQ(render.draws.size(), 2u);
    const fake::DrawCall& d = render.draws[0];
    EXPECT_TRUE(d.alpha);
    // 10 - 0.5 = 9.5 gives 9, and 20 - 0.5 = 19.5 gives 19.
    EXPECT_EQ(d.x, 9);
    EXPECT_EQ(d.y, 19);
    // Scale is pixels per texel: 64 pixels over half of 64 texels is 2, and 64 pixels over half of
    // 32 texels is 4.
    EXPECT_FLOAT_EQ(d.scale[0], 2.0f);
    EXPECT_FLOAT_EQ(d.scale[1], 4.0f);
    // The source rectangle passes through in normalised form, so its right edge stays 0.5.
    EXPECT_FLOAT_EQ(d.src[2], 0.5f);
    // top-left, top-right, bottom-right, bottom-left
    EXPECT_EQ(d.colours[0], 0x11111111u);
    EXPECT_EQ(d.colours[1], 0x22222222u);
    // The third and fourth colours swap places between QuadColours and the host call.
    EXPECT_EQ(d.colours[2], 0x44444444u);
    EXPECT_EQ(d.colours[3], 0x33333333u);
    EXPECT_EQ(render.draws[1].x, 10);
}

TEST_F(RendererTest, EmptyTextureRectanglesAreDroppedInBothModes)
{
    CQXRenerder r(&render, &engine);
    CQXTexture* t = memoryTexture(r);
    // A texture rect of zero width here and zero height below: the immediate quad is not drawn,
    // and the queued quad is never stored, as the empty quad list shows.
    r.addQuad(CEGUI::Rectf(0, 0, 10, 10), 0.0f, t, CEGUI::Rectf(0.5f, 0, 0.5f, 1), kWhite, 0);
    r.setQueueingEnabled(true);
    r.addQuad(CEGUI::Rectf(0, 0, 10, 10), 0.0f, t, CEGUI::Rectf(0, 0.2f, 1, 0.2f), kWhite, 0);
    r.doRender();
    EXPECT_TRUE(render.draws.empty());
    EXPECT_TRUE(r.getQuadList().empty());
}

TEST_F(RendererTest, ImmediateQuadsObeyTheEngineUnlessOverridden)
{
    CQXRenerder r(&render, &engine);
    CQXTexture* t = memoryTexture(r);
    // When the engine suppresses drawing, immediate quads are dropped unless setImmediateOverride
    // is on. Queued quads are not involved.
    engine.suppressed = true;
    r.addQuad(CEGUI::Rectf(0, 0, 10, 10), 0.0f, t, kFullTex, kWhite, 0);
    EXPECT_TRUE(render.draws.empty());
    r.setImmediateOverride(true);
    r.addQuad(CEGUI::Rectf(0, 0, 10, 10), 0.0f, t, kFullTex, kWhite, 0);
    EXPECT_EQ(render.draws.size(), 1u);
    r.setImmediateOverride(false);
    engine.suppressed = false;
    r.addQuad(CEGUI::Rectf(0, 0, 10, 10), 0.0f, t, kFullTex, kWhite, 0);
    EXPECT_EQ(render.draws.size(), 2u);
}

TEST_F(RendererTest, GameObjectsGoToTheEngineFromTheQueueOnly)
{
    CQXRenerder r(&render, &engine);
    CQXTexture* obj = r.createTexture();
    // Game objects report a width of 1 and have no pixels. Immediate mode never passes them to the
    // engine.
    obj->makeGameObject(0xFFFFFFF0u, 17);
    EXPECT_EQ(obj->getWidth(), 1);
    r.addQuad(CEGUI::Rectf(0, 0, 10, 10), 0.0f, obj, kFullTex, kWhite, 0);
    EXPECT_TRUE(engine.objects.empty());
    r.setQueueingEnabled(true);
    // The rect's right and bottom are smaller than its left and top. The anchor still comes from
    // left and top with the half-pixel shift (100 - 0.5 gives 99). The texture rect reaches the
    // engine unnormalised, so tex[3] is 4.
    r.addQuad(CEGUI::Rectf(100, 50, 40, 40), 0.25f, obj, CEGUI::Rectf(0, 0, 3, 4), kWhite, 0);
    r.doRender();
    ASSERT_EQ(engine.objects.size(), 1u);
    EXPECT_EQ(engine.objects[0].id, 0xFFFFFFF0u);
    EXPECT_EQ(engine.objects[0].op, 17u);
    EXPECT_EQ(engine.objects[0].anchorX, 99);
    EXPECT_EQ(engine.objects[0].anchorY, 49);
    EXPECT_EQ(engine.objects[0].tex[3], 4);
    EXPECT_TRUE(render.draws.empty());

    // The placeholder made through the library's memory loader.
    CQXTexture* placeholder = r.createTexture();
    // The memory loader reuses its arguments: the width becomes the object id and the pixel format
    // becomes the render op. No host texture is created.
    placeholder->loadFromMemory(nullptr, 1234, 7, 3);
    EXPECT_EQ(placeholder->getObjectId(), 1234u);
    EXPECT_EQ(placeholder->getRenderOp(), 3u);
    EXPECT_EQ(placeholder->getHostTexture(), nullptr);
}

TEST_F(RendererTest, ATextureThatDidNotLoadDrawsNothing)
{
    CQXRenerder r(&render, &engine);
    CQXTexture* t = r.createTexture();
    r.setQueueingEnabled(true);
    // A texture that was created but never loaded is neither a host texture nor a game object, so
    // its quad goes nowhere.
    r.addQuad(CEGUI::Rectf(0, 0, 10, 10), 0.0f, t, kFullTex, kWhite, 0);
    r.doRender();
    EXPECT_TRUE(render.draws.empty());
    EXPECT_TRUE(engine.objects.empty());
}

TEST_F(RendererTest, MemoryTexturesAndFailedCreation)
{
    CQXRenerder r(&render, &engine);
    const uint32_t pixels[4] = {};
    CQXTexture* t = r.createTexture();
    t->loadFromMemory(pixels, 2, 2, CEGUI::Texture::PF_RGB);
    // Even with PF_RGB the texture reports alpha. Each successful memory load makes one host
    // update.
    EXPECT_TRUE(t->isAlpha());
    EXPECT_EQ(t->getWidth(), 2);
    EXPECT_EQ(render.updates, 1);
    EXPECT_EQ(t->getSize(), CEGUI::Sizef(2, 2));
    // Texel scaling is 1 / width: 1 / 2 = 0.5.
    EXPECT_FLOAT_EQ(t->getTexelScaling().d_x, 0.5f);

    render.failCreate = true;
    // A failed create releases the host texture that was there before and leaves none.
    // updateFromMemory then does nothing, so updates stays at 1.
    t->loadFromMemory(pixels, 2, 2, CEGUI::Texture::PF_RGBA);
    EXPECT_EQ(t->getHostTexture(), nullptr);
    EXPECT_EQ(render.releases, 1);
    t->updateFromMemory(0, 0, pixels, 2, 2, 1);
    EXPECT_EQ(render.updates, 1);
}

TEST_F(RendererTest, DestroyingATextureReleasesItAndForgetsItsQueuedQuads)
{
    CQXRenerder r(&render, &engine);
    CQXTexture* t = memoryTexture(r);
    CQXTexture* other = memoryTexture(r);
    r.setQueueingEnabled(true);
    r.addQuad(CEGUI::Rectf(0, 0, 10, 10), 0.0f, t, kFullTex, kWhite, 0);
    r.addQuad(CEGUI::Rectf(0, 0, 10, 10), 0.0f, other, kFullTex, kWhite, 0);
    // Destroying a texture releases its host texture and drops its queued quads. Only the quad
    // that uses other is drawn.
    r.destroyTexture(t);
    EXPECT_EQ(render.releases, 1);
    EXPECT_EQ(r.getTextureCount(), 1u);
    r.doRender();
    ASSERT_EQ(render.draws.size(), 1u);
    EXPECT_EQ(render.draws[0].texture, other->getHostTexture());
    // Not listed (already destroyed) or null: nothing happens.
    r.destroyTexture(static_cast<CQXTexture*>(nullptr));
    // Releases only the one texture still listed, so the total becomes 2.
    r.destroyAllTextures();
    EXPECT_EQ(r.getTextureCount(), 0u);
    EXPECT_EQ(render.releases, 2);
}

TEST_F(RendererTest, ZeroSizedHostTexturesAndNanDepthsAreSafe)
{
    CQXRenerder r(&render, &engine);
    // The fake host now reports zero width for loaded textures, and the quad that uses this
    // texture is not drawn.
    render.loadW = 0;
    CQXTexture* t = r.createTexture();
    const uint32_t px = 0;
    t->loadFromMemory(&px, 0, 0, CEGUI::Texture::PF_RGBA);
    r.setQueueingEnabled(true);
    r.addQuad(CEGUI::Rectf(0, 0, 10, 10), 0.0f, t, kFullTex, kWhite, 0);
    CQXTexture* good = memoryTexture(r);
    // The NaN depth quad is drawn last with z reported as 0, after the 0.5 quad.
    r.addQuad(CEGUI::Rectf(0, 0, 10, 10), std::nanf(""), good, kFullTex, kWhite, 0);
    r.addQuad(CEGUI::Rectf(0, 0, 10, 10), 0.5f, good, kFullTex, kWhite, 0);
    r.doRender();
    ASSERT_EQ(render.draws.size(), 2u);
    EXPECT_FLOAT_EQ(render.draws[0].z, 0.5f);
    EXPECT_FLOAT_EQ(render.draws[1].z, 0.0f);
}

TEST_F(RendererTest, NamedTexturesFollowTheLibraryRules)
{
    CQXRenerder r(&render, &engine);
    // Named textures follow the library rules: a duplicate name throws AlreadyExistsException and
    // an unknown name throws UnknownObjectException. createTextureTarget returns null, so callers
    // must handle having no render target.
    CEGUI::Texture& t = r.createTexture("glyphs", CEGUI::Sizef(256, 256));
    EXPECT_TRUE(r.isTextureDefined("glyphs"));
    EXPECT_EQ(&r.getTexture("glyphs"), &t);
    EXPECT_THROW(r.createTexture("glyphs"), CEGUI::AlreadyExistsException);
    EXPECT_THROW(r.getTexture("missing"), CEGUI::UnknownObjectException);
    r.destroyTexture("glyphs");
    EXPECT_FALSE(r.isTextureDefined("glyphs"));
    EXPECT_EQ(r.createTextureTarget(), nullptr);
}

TEST_F(RendererTest, DestructionRemovesTheListenerAndReleasesTextures)
{
    {
        // Destroying the renderer removes one listener from the host and releases the textures it
        // still holds.
        CQXRenerder r(&render, &engine);
        memoryTexture(r);
    }
    EXPECT_EQ(render.removedListeners.size(), 1u);
    EXPECT_EQ(render.releases, 1);
}

// Geometry arrives as two triangles per image; the buffer turns them back
// into quads, translated and clipped on the CPU.
using fake::AppendImage;

TEST_F(RendererTest, GeometryBuffersBecomeTranslatedClippedQuads)
{
    CQXRenerder r(&render, &engine);
    CQXTexture* t = memoryTexture(r);
    auto& gb = static_cast<QXUI::CQXGeometryBuffer&>(r.createGeometryBuffer());
    gb.setActiveTexture(t);
    // The image covers 0..100 by 0..50 with the full texture. Translation moves it to 10..110 by
    // 20..70. The clip at x 60 keeps half the width, so the right edge of the source becomes 0.5
    // while the bottom stays 1.
    AppendImage(gb, 0, 0, 100, 50, 0, 0, 1, 1);
    gb.setTranslation(CEGUI::Vector3f(10, 20, 0));
    gb.setClippingRegion(CEGUI::Rectf(10, 20, 60, 70));  // right half clipped away
    r.beginRendering();
    r.setQueueingEnabled(true);
    gb.draw();
    EXPECT_FLOAT_EQ(gb.getFrameZ(), 1.0f);
    r.doRender();
    ASSERT_EQ(render.draws.size(), 1u);
    const fake::DrawCall& d = render.draws[0];
    // Same half-pixel truncation as for direct quads: 10 - 0.5 gives 9, and 20 - 0.5 gives 19.
    EXPECT_EQ(d.x, 9);
    EXPECT_EQ(d.y, 19);
    EXPECT_FLOAT_EQ(d.src[2], 0.5f);
    EXPECT_FLOAT_EQ(d.src[3], 1.0f);
    EXPECT_EQ(d.colours[0], 0xFF000001u);
    EXPECT_EQ(d.colours[1], 0xFF000002u);
    // Corner colours swap in the same way as with addQuad.
    EXPECT_EQ(d.colours[2], 0xFF000004u);
    EXPECT_EQ(d.colours[3], 0xFF000003u);

    // The next window buffer sits one step nearer; an owned buffer takes its
    // owner's depth plus the bias.
    auto& next = static_cast<QXUI::CQXGeometryBuffer&>(r.createGeometryBuffer());
    next.draw();
    // Each further window buffer steps 0.001 nearer: 1.0 for the first after beginRendering, then
    // 0.999.
    EXPECT_FLOAT_EQ(next.getFrameZ(), 0.999f);
    auto& extra = static_cast<QXUI::CQXGeometryBuffer&>(r.createGeometryBuffer());
    extra.setOwner(&next, 0.0005f);
    extra.draw();
    // An owned buffer takes its owner's depth plus the bias: 0.999 + 0.0005 = 0.9995.
    EXPECT_FLOAT_EQ(extra.getFrameZ(), 0.9995f);

    // Fully clipped away: nothing queued.
    gb.setClippingRegion(CEGUI::Rectf(500, 500, 600, 600));
    r.clearRenderList();
    gb.draw();
    EXPECT_TRUE(r.getQuadList().empty());
    r.setQueueingEnabled(false);
}

TEST_F(RendererTest, StrayGeometryIsDropped)
{
    CQXRenerder r(&render, &engine);
    CQXTexture* t = memoryTexture(r);
    CEGUI::GeometryBuffer& gb = r.createGeometryBuffer();
    gb.setActiveTexture(t);
    // Four vertices at one point are neither a full pair of triangles nor an area, and draw queues
    // nothing.
    CEGUI::Vertex v[4];
    for (CEGUI::Vertex& x : v)
        x.position = CEGUI::Vector3f(1, 2, 0);
    gb.appendGeometry(v, 4);
    r.setQueueingEnabled(true);
    gb.draw();
    EXPECT_TRUE(r.getQuadList().empty());
    r.setQueueingEnabled(false);
}

struct ProviderTest : ::testing::Test
{
    // The fake file system holds file contents by full path, records every open, and can force
    // short reads or size overrides per path.
    fake::FileSystem fs;
    fake::Render render;
};

TEST_F(ProviderTest, DirectoriesOfAGroupAreTriedInRegistrationOrder)
{
    QXUI::CQXResourceProvider rp(&fs);
    rp.setResourceGroupDirectory("lua_scripts", "a\\");
    rp.setResourceGroupDirectory("lua_scripts", "b\\");
    rp.setResourceGroupDirectory("lua_scripts", "c\\");
    rp.setResourceGroupDirectory("schemes", "s\\");
    fs.files["b\\x.lua"] = "second";
    fs.files["c\\x.lua"] = "third";
    CEGUI::RawDataContainer data;
    rp.loadRawDataContainer("x.lua", data, "lua_scripts");
    ASSERT_EQ(data.getSize(), 6u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.getDataPtr()), 6), "second");
    // Directory a has no x.lua and b does, so the search stops at b and c is never opened.
    EXPECT_EQ(fs.opened, (std::vector<std::string>{"a\\x.lua", "b\\x.lua"}));
    rp.unloadRawDataContainer(data);
    // Unloading frees the data and resets both pointer and size.
    EXPECT_EQ(data.getDataPtr(), nullptr);
    EXPECT_EQ(data.getSize(), 0u);

    // An empty group tries every directory of every group.
    fs.opened.clear();
    fs.files["s\\only.scheme"] = "x";
    rp.loadRawDataContainer("only.scheme", data, "");
    EXPECT_EQ(data.getSize(), 1u);
    // With an empty group every registered directory is tried, a, b, c and then s, and the file is
    // found in the last one: four opens.
    EXPECT_EQ(fs.opened.size(), 4u);
    rp.unloadRawDataContainer(data);

    // Directories as registered, for textures.
    EXPECT_EQ(rp.getGroupDirectory("lua_scripts"), "c\\");
    EXPECT_EQ(rp.getGroupDirectory("nothing"), "");
}

TEST_F(ProviderTest, ShortReadsAndBadSizesLeaveTheContainerEmpty)
{
    QXUI::CQXResourceProvider rp(&fs);
    rp.setResourceGroupDirectory("g", "a\\");
    rp.setResourceGroupDirectory("g", "b\\");
    fs.files["a\\f"] = "0123456789";
    fs.files["b\\f"] = "good";
    // A short read in the first directory fails the whole load: the container stays empty and
    // directory b is not tried.
    fs.shortRead["a\\f"] = 3;
    CEGUI::RawDataContainer data;
    rp.loadRawDataContainer("f", data, "g");
    EXPECT_EQ(data.getDataPtr(), nullptr);
    EXPECT_EQ(fs.opened.size(), 1u);  // the next directory is not tried

    fs.shortRead.clear();
    // An invalid reported size also leaves the container empty.
    fs.sizeOverride["a\\f"] = -1;
    rp.loadRawDataContainer("f", data, "g");
    EXPECT_EQ(data.getDataPtr(), nullptr);

    rp.loadRawDataContainer("missing", data, "g");
    EXPECT_EQ(data.getDataPtr(), nullptr);
}

TEST_F(ProviderTest, WithoutAFileSystemNothingLoads)
{
    QXUI::CQXResourceProvider rp(nullptr);
    // Null names and directories are accepted, and without a file system nothing loads.
    rp.setResourceGroupDirectory(nullptr, nullptr);
    CEGUI::RawDataContainer data;
    rp.loadRawDataContainer("f", data, "");
    EXPECT_EQ(data.getDataPtr(), nullptr);
}

TEST_F(ProviderTest, TexturesLoadByExtensionFromTheGroupDirectory)
{
    QXUI::CQXResourceProvider rp(&fs);
    rp.setResourceGroupDirectory("imagesets", "resource\\UI\\imagesets\\");
    // Texture loading goes through the provider set here and needs no engine client.
    CQXRenerder r(&render, nullptr);
    r.setResourceProvider(&rp);

    CQXTexture* t = r.createTexture("a.tga", "imagesets");
    // .tga loads with alpha and .tex without. The width comes from the fake loader.
    EXPECT_TRUE(t->isAlpha());
    EXPECT_EQ(t->getWidth(), 64);
    CQXTexture* u = r.createTexture("b.tex", "imagesets");
    EXPECT_FALSE(u->isAlpha());
    ASSERT_EQ(render.loaded.size(), 2u);
    // Each load gets the file kind and the group directory joined to the file name.
    EXPECT_EQ(render.loaded[0], "tga:resource\\UI\\imagesets\\a.tga");
    EXPECT_EQ(render.loaded[1], "tex:resource\\UI\\imagesets\\b.tex");

    // Other extensions (and capitals) load nothing.
    r.createTexture("c.TGA", "imagesets");
    r.createTexture("d.png", "imagesets");
    r.createTexture("noext", "imagesets");
    EXPECT_EQ(render.loaded.size(), 2u);

    // Loading again releases the first host texture.
    t->loadFromFile("e.tga", "imagesets");
    EXPECT_EQ(render.releases, 1);
    render.failLoad = true;
    t->loadFromFile("f.tga", "imagesets");
    EXPECT_EQ(t->getHostTexture(), nullptr);
    EXPECT_EQ(render.releases, 2);
}
} // namespace
