// Recording stand-ins for the host interfaces, for the module's unit tests.
#pragma once

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "IBaseFileSystem.h"
#include "IQEngineClient.h"
#include "IQXRender.h"

namespace fake
{
// Host texture that counts its own releases through a shared int. Release deletes the object, so
// each texture is released at most once and the pointer is not used afterwards.
struct Texture final : IQXHostTexture
{
    uint32_t w, h;
    // May be null; Release then only deletes.
    int* releases;
    Texture(uint32_t w_, uint32_t h_, int* r) : w(w_), h(h_), releases(r) {}
    void Release() override
    {
        if (releases)
            ++*releases;
        // Every Texture here is made with new by Render, which is what makes the self-delete
        // sound.
        delete this;
    }
    uint32_t GetWidth() override { return w; }
    uint32_t GetHeight() override { return h; }
};

// One recorded quad. The pointed-to arrays are copied into fixed arrays, so the record stays valid
// after the caller's buffers go away.
struct DrawCall
{
    bool alpha;
    int x, y;
    IQXHostTexture* texture;
    float scale[2];
    float src[4];
    uint32_t colours[4];
    float z;
};

// One object plays the renderer, texture manager, drawer and device event source. Each Get* call
// returns this object cast to the wanted interface, so every call lands on the same counters and
// lists below.
struct Render : IQXRender, IQXTextureManager, IQXDrawer, IQXDeviceEventSource
{
    QXViewport viewport{800, 600};
    uint32_t caps[2]{4096, 4096};
    std::vector<DrawCall> draws;
    std::vector<std::string> loaded;       // "tex:<path>" or "tga:<path>"
    // RemoveListener only records the pointer it is given; nothing is unsubscribed.
    std::vector<void*> removedListeners;
    // Shared by every texture this object creates, through the pointer each one holds. The Render
    // must therefore outlive its textures.
    int releases = 0;
    int updates = 0;
    // failCreate makes CreateTexture return null. failLoad makes both loaders return null, but the
    // path is still recorded first.
    bool failCreate = false;
    bool failLoad = false;
    // Size given to every loaded texture, whatever the file.
    uint32_t loadW = 64, loadH = 32;

    IQXTextureManager* GetTextureManager() override { return this; }
    IQXDrawer* GetDrawer() override { return this; }
    const uint32_t* GetDeviceCaps() override { return caps; }
    const QXViewport* GetViewport() override { return &viewport; }
    IQXDeviceEventSource* GetDeviceEventSource() override { return this; }
    void RemoveListener(void* l) override { removedListeners.push_back(l); }

    IQXHostTexture* LoadTexture(const char* path) override
    {
        loaded.push_back(std::string("tex:") + path);
        return failLoad ? nullptr : new Texture(loadW, loadH, &releases);
    }
    IQXHostTexture* LoadTextureEx(const char* path, int alpha) override
    {
        // Appends "!" for any alpha other than 1; for example LoadTextureEx("a.tga", 0) records
        // "tga:a.tga!".
        loaded.push_back(std::string("tga:") + path + (alpha == 1 ? "" : "!"));
        return failLoad ? nullptr : new Texture(loadW, loadH, &releases);
    }
    IQXHostTexture* GetPicture(uint32_t, uint32_t) override { return nullptr; }
    IQXHostTexture* CreateTexture(uint32_t w, uint32_t h, int) override
    {
        // The third argument is ignored; the texture has the requested size.
        return failCreate ? nullptr : new Texture(w, h, &releases);
    }
    void UpdateTexture(IQXHostTexture*, int, int, const void*, uint32_t, uint32_t, int) override
    {
        // Only counts calls; the pixels and region are ignored.
        ++updates;
    }
    // Copies exactly two scale, four source and four colour values, so each array passed in must
    // be at least that long.
    void record(bool alpha, int x, int y, IQXHostTexture* t, const float* scale, const float* src,
                const uint32_t* colours, float z)
    {
        DrawCall c{alpha, x, y, t, {scale[0], scale[1]}, {src[0], src[1], src[2], src[3]},
                   {colours[0], colours[1], colours[2], colours[3]}, z};
        draws.push_back(c);
    }
    // The unnamed pointer after scale is neither recorded nor read.
    void DrawQuad(int x, int y, IQXHostTexture* t, const float* scale, const float*,
                  const float* src, const uint32_t* colours, float z) override
    {
        record(false, x, y, t, scale, src, colours, z);
    }
    void DrawQuadAlpha(int x, int y, IQXHostTexture* t, const float* scale, const float*,
                       const float* src, const uint32_t* colours, float z) override
    {
        record(true, x, y, t, scale, src, colours, z);
    }
};

struct ObjectQuad
{
    uint32_t id;
    int anchorX, anchorY, width, height;
    float z;
    uint32_t op;
    int tex[4];
};

struct Engine : IQEngineClient
{
    bool suppressed = false;
    bool hasWindow = true;
    // Same handle value that InputTest passes to ProcessMessage and expects the input method to be
    // started on.
    QMainWindowRecord window{reinterpret_cast<void*>(0x1234)};
    QDisplayMode mode{};
    std::vector<ObjectQuad> objects;
    std::vector<KeyValues*> received;
    // The value RecvKeyVal returns for every message.
    bool accept = true;
    // Without it, QueryKeyVal returns false and leaves the reply untouched.
    std::function<bool(KeyValues*, KeyValues*)> answer;
    // Runs for each message received, before it is kept.
    std::function<void(KeyValues*)> onReceive;

    bool RecvKeyVal(KeyValues* m) override
    {
        // Called before the message is stored, so a handler can re-enter the interface (for
        // example gui->Update()) while the module is still inside its send.
        if (onReceive)
            onReceive(m);
        received.push_back(m);
        return accept;
    }
    bool QueryKeyVal(KeyValues* request, KeyValues* reply) override
    {
        return answer ? answer(request, reply) : false;
    }
    void RenderObjectQuad(uint32_t id, int x, int y, int w, int h, float z, uint32_t op,
                          const int* tex) override
    {
        // tex must point at four ints.
        objects.push_back(ObjectQuad{id, x, y, w, h, z, op, {tex[0], tex[1], tex[2], tex[3]}});
    }
    bool IsGuiRenderSuppressed() override { return suppressed; }
    const QDisplayMode* GetDisplayMode() override { return &mode; }
    // With hasWindow false, the module sees no main window.
    const QMainWindowRecord* GetMainWindow() override { return hasWindow ? &window : nullptr; }
};

// Files held in memory, by path as the module passes it; a file opened with
// "wb" starts empty and keeps what is written.
struct FileSystem : IBaseFileSystem
{
    // State behind a FileHandle_t. A read handle holds a copy of the contents taken at open time,
    // so later writes to the same path do not show through it.
    struct Open_
    {
        std::string data;
        size_t pos;
        std::string path;
        bool writing;
    };
    // Keyed by the exact path string, with no normalisation.
    std::map<std::string, std::string> files;
    std::vector<std::string> opened;       // every path asked for
    // Lets Size report a length other than the stored one; Read still follows the real data.
    std::map<std::string, int> sizeOverride;
    std::map<std::string, int> shortRead;  // bytes Read answers for a path
    std::vector<std::string> modulesAsked;

    // The third argument is ignored. Only the exact modes "wb" and "rb" open anything; any other
    // mode returns null but is still recorded in opened.
    FileHandle_t Open(const char* path, const char* mode, const char*) override
    {
        opened.push_back(path);
        if (std::strcmp(mode, "wb") == 0)
        {
            // Opening for writing empties the stored file at once, even if nothing is written
            // afterwards.
            files[path].clear();
            return new Open_{std::string(), 0, path, true};
        }
        if (std::strcmp(mode, "rb") != 0)
            return nullptr;
        auto it = files.find(path);
        if (it == files.end())
            return nullptr;
        return new Open_{it->second, 0, path, false};
    }
    void Close(FileHandle_t f) override { delete static_cast<Open_*>(f); }
    int Read(void* out, int size, FileHandle_t f) override
    {
        Open_* o = static_cast<Open_*>(f);
        // Reads at most what remains; a 10-byte file at position 8 asked for 4 returns 2.
        size_t n = std::min(static_cast<size_t>(size), o->data.size() - o->pos);
        auto sr = shortRead.find(o->path);
        if (sr != shortRead.end())
            n = std::min(n, static_cast<size_t>(sr->second));
        std::memcpy(out, o->data.data() + o->pos, n);
        o->pos += n;
        return static_cast<int>(n);
    }
    int Write(const void* in, int size, FileHandle_t f) override
    {
        Open_* o = static_cast<Open_*>(f);
        if (!o->writing || size < 0)
            return 0;
        // Appends to the stored file, not to the handle's copy. A handle opened "rb" writes
        // nothing and returns 0.
        files[o->path].append(static_cast<const char*>(in), static_cast<size_t>(size));
        return size;
    }
    // Serves a file of the machine under the given path.
    bool addDiskFile(const std::string& path, const std::string& diskPath)
    {
        // Reads the whole file in binary and replaces any entry already under path; returns false
        // if the file cannot be opened.
        std::ifstream in(diskPath, std::ios::binary);
        if (!in)
            return false;
        std::ostringstream data;
        data << in.rdbuf();
        files[path] = data.str();
        return true;
    }
    int Size(FileHandle_t f) override
    {
        Open_* o = static_cast<Open_*>(f);
        auto it = sizeOverride.find(o->path);
        // Without an override, this is the length captured when the handle was opened.
        return it != sizeOverride.end() ? it->second : static_cast<int>(o->data.size());
    }
    CSysModule LoadModule(const char* name, const char*) override
    {
        modulesAsked.push_back(name);
        // Records the name and never loads anything.
        return nullptr;
    }
    void UnloadModule(CSysModule) override {}
};

// A factory list over whichever of the three stand-ins a test gives.
struct Factories
{
    // Set by each test fixture before Init and cleared in TearDown; a null pointer makes Serve
    // hide that interface.
    static inline Render* render = nullptr;
    static inline Engine* engine = nullptr;
    static inline FileSystem* fileSystem = nullptr;

    // Matches the exact interface version strings. Each pointer is static_cast to the requested
    // base before becoming void*, which matters for Render with its several bases. *rc is set to 0
    // when found and 1 otherwise, and rc may be null.
    static void* Serve(const char* name, int32_t* rc)
    {
        void* found = nullptr;
        if (render && std::strcmp(name, QXRENDER_INTERFACE_VERSION) == 0)
            found = static_cast<IQXRender*>(render);
        else if (engine && std::strcmp(name, QENGINECLIENT_INTERFACE_VERSION) == 0)
            found = static_cast<IQEngineClient*>(engine);
        else if (fileSystem && std::strcmp(name, FILESYSTEM_INTERFACE_VERSION) == 0)
            found = static_cast<IBaseFileSystem*>(fileSystem);
        if (rc)
            *rc = found ? 0 : 1;
        return found;
    }
};
} // namespace fake
