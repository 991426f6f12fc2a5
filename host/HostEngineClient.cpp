#include "HostEngineClient.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "HostRender.h"
#include "KeyValues.h"
#include "codepage.h"

namespace QHost
{
namespace
{
// Stands for the game window: only its address is handed out.
char s_gameWindow;

// UTF-16 to UTF-8; invalid units become U+FFFD.
std::string Utf8Of(const char16_t* wide)
{
    // Two-call pattern: with a null buffer the call returns the size needed, and the -1 length
    // makes that size include the terminator; 0 means the conversion failed, giving an empty
    // string.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return std::string();
    std::string out(size_t(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, &out[0], bytes, nullptr, nullptr);
    // Drops the terminator counted in bytes: u"ab" gives bytes 3 and the result "ab".
    out.resize(size_t(bytes) - 1);
    return out;
}

// Text of the local code page to UTF-8; bytes that do not convert become
// U+FFFD.
std::string Utf8OfLocal(const char* text)
{
    // Same two-call pattern into UTF-16 through the system's ANSI code page, then on through
    // Utf8Of.
    const int units = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (units <= 0)
        return std::string();
    std::u16string wide(size_t(units), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], units);
    return Utf8Of(wide.c_str());
}

// A quoted string: quote, backslash and control characters escaped.
void AppendQuoted(std::string& out, const std::string& text)
{
    out += '"';
    // Bytes are read as unsigned, so UTF-8 lead and trail bytes (0x80 and up) pass through
    // unescaped instead of comparing below 0x20.
    for (unsigned char c : text)
    {
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += char(c);
        }
        else if (c < 0x20 || c == 0x7F)
        {
            char hex[8];
            // A newline 0x0A becomes the four characters \x0A, which fit the 8-byte buffer.
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
        else
            out += char(c);
    }
    out += '"';
}

// Declared ahead because AppendSubKeys and AppendNode call each other.
void AppendNode(std::string& out, KeyValues* node, int depth);

// A value of the game data as its text writes it. The text reader keeps a
// number as a number, and its text form would be "0.800000" for "0.8":
// a number is given back as the shortest text that reads back to it.
std::string WrittenText(KeyValues* key)
{
    char number[64];
    // Only floats are rewritten; to_chars in fixed form without a precision gives the shortest
    // digits that read back, so 0.8f gives "0.8". If the conversion fails, the reader's own text
    // is used.
    if (key->GetDataType() == KeyValues::TYPE_FLOAT)
    {
        const auto done = std::to_chars(number, number + sizeof number, key->GetFloat(), std::chars_format::fixed);
        if (done.ec == std::errc())
            return std::string(number, done.ptr);
    }
    return key->GetString();
}

// The sub-keys of a node in braces; deep trees are cut with "...".
void AppendSubKeys(std::string& out, KeyValues* node, int depth)
{
    out += '{';
    // The root is depth 0; a node whose sub-keys lie past 32 levels shows as {...} instead.
    if (depth >= 32)
        out += "...";
    else
    {
        bool first = true;
        for (KeyValues* sub = node->GetFirstSubKey(); sub; sub = sub->GetNextKey())
        {
            // One space goes between siblings, none before the first or after the last.
            if (!first)
                out += ' ';
            first = false;
            AppendNode(out, sub, depth + 1);
        }
    }
    out += '}';
}

void AppendNode(std::string& out, KeyValues* node, int depth)
{
    out += Utf8OfLocal(node->GetName());
    char number[64];
    switch (node->GetDataType())
    {
    case KeyValues::TYPE_STRING:
        out += '=';
        AppendQuoted(out, Utf8OfLocal(node->GetString()));
        break;
    case KeyValues::TYPE_WSTRING:
        out += '=';
        AppendQuoted(out, Utf8Of(node->GetWString()));
        break;
    case KeyValues::TYPE_INT:
        std::snprintf(number, sizeof number, "=%d", node->GetInt());
        out += number;
        break;
    case KeyValues::TYPE_FLOAT:
        // %g keeps six significant digits: 0.8f, widened to 0.800000011920929, prints as 0.8.
        std::snprintf(number, sizeof number, "=%g", double(node->GetFloat()));
        out += number;
        break;
    case KeyValues::TYPE_PTR:
        std::snprintf(number, sizeof number, "=%p", node->GetPtr());
        out += number;
        break;
    case KeyValues::TYPE_COLOR:
        out += "=<colour>";
        break;
    // Any other type, the nodes holding sub-keys among them, is written as a space and then its
    // sub-keys in braces.
    default:
        out += ' ';
        AppendSubKeys(out, node, depth);
        break;
    }
}
} // namespace

std::string HostEngineClient::Describe(KeyValues* message)
{
    std::string out;
    // A null message gives an empty description.
    if (message)
        AppendNode(out, message, 0);
    return out;
}

HostEngineClient::HostEngineClient(HostRender* render) : d_render(render)
{
    // Only the address of s_gameWindow is handed out as the window handle.
    d_mainWindow.hwnd = &s_gameWindow;
}

HostEngineClient::~HostEngineClient()
{
    freeMessages();
    if (d_gameData)
        d_gameData->deleteThis();
}

void HostEngineClient::freeMessages()
{
    // Messages already handed over by takeToInterface are no longer in toInterface, so they are
    // not deleted here.
    for (KeyValues* message : messages)
        message->deleteThis();
    messages.clear();
    for (KeyValues* message : toInterface)
        message->deleteThis();
    toInterface.clear();
}

std::vector<KeyValues*> HostEngineClient::takeToInterface()
{
    std::vector<KeyValues*> taken;
    // Swapping leaves toInterface empty; the caller now owns the taken messages.
    taken.swap(toInterface);
    return taken;
}

bool HostEngineClient::RecvKeyVal(KeyValues* message)
{
    if (!message)
        return false;
    if (echo)
    {
        std::fprintf(echo, "engine received: %s\n", Describe(message).c_str());
        std::fflush(echo);
    }
    messages.push_back(message);
    // Every message is stored, and a chat send is also answered. The speaker falls back to
    // "Player" when there is no game data, no Chat block or no PlayerName.
    if (std::strcmp(message->GetName(), "_KeyVal_Chat_Send") == 0)
    {
        KeyValues* chat = d_gameData ? d_gameData->FindKey("Chat") : nullptr;
        KeyValues* line = new KeyValues("_KeyVal_Chat_Recv");
        line->SetString("Channel", message->GetString("Channel", ""));
        line->SetString("Name", chat ? chat->GetString("PlayerName", "Player") : "Player");
        line->SetString("Text", message->GetString("Text", ""));
        toInterface.push_back(line);
    }
    return true;
}

bool HostEngineClient::LoadGameData(IBaseFileSystem* fileSystem, const char* path)
{
    // The file is read into a new tree so that a failed load leaves the current game data in
    // place.
    KeyValues* data = new KeyValues("GameData");
    // Texts break their lines as "\n".
    data->UsesEscapeSequences(true);
    if (!data->LoadFromFile(fileSystem, path, "GAME"))
    {
        data->deleteThis();
        return false;
    }
    if (d_gameData)
        d_gameData->deleteThis();
    d_gameData = data;
    return true;
}

bool HostEngineClient::QueryKeyVal(KeyValues* request, KeyValues* reply)
{
    // Counted before the checks, so refused queries count too.
    ++queryCount;
    if (!request || !reply || !d_gameData)
        return false;
    const std::string name = request->GetName();
    if (name == "GameObjectProperty" || name == "GameObjectTooltip" || name == "GameObjectCompare")
    {
        KeyValues* objects = d_gameData->FindKey("Objects");
        // A missing ObjectId gives the key "-1".
        const std::string id = std::to_string(request->GetInt("ObjectId", -1));
        KeyValues* object = objects ? objects->FindKey(id.c_str()) : nullptr;
        if (!object)
            return false;
        if (name == "GameObjectProperty")
        {
            const char* property = request->GetString("WhichProperty", "");
            // An absent property fails the query rather than answering an empty text.
            if (!*property || !object->FindKey(property))
                return false;
            reply->SetString("PropertyStringValue", WrittenText(object->FindKey(property)).c_str());
        }
        else if (name == "GameObjectTooltip")
        {
            if (!object->FindKey("Tooltip"))
                return false;
            reply->SetString("GameObjectTooltipValue", object->GetString("Tooltip"));
        }
        else
        {
            if (!object->FindKey("CompareId"))
                return false;
            reply->SetInt("GameObjectCompareId", object->GetInt("CompareId"));
        }
        return true;
    }
    // Creature providers answer by the name of the creature asked for.
    const char* which = request->GetString("WhichOne", "");
    KeyValues* creatures = d_gameData->FindKey("Creatures");
    if (*which && creatures && creatures->FindKey(which))
    {
        reply->SetInt("CreatureId", creatures->GetInt(which, -1));
        return true;
    }
    // Slot providers answer which object sits in a container slot.
    if (KeyValues* provider = d_gameData->FindKey(("Slots/" + name).c_str()))
    {
        const char* indexKey = "PackageIndex";
        // The last key found wins: a request holding both Spell_Index and BuffIndex reads
        // BuffIndex.
        for (const char* key : {"Spell_Index", "BuffIndex"})
            if (request->FindKey(key))
                indexKey = key;
        // Without PackageName the container is the index key's name: BuffIndex=3 alone reads key
        // "3" of Slots/<name>/BuffIndex.
        const char* container = request->GetString("PackageName", indexKey);
        const std::string index = std::to_string(request->GetInt(indexKey, -1));
        KeyValues* slots = provider->FindKey(container);
        if (!slots || !slots->FindKey(index.c_str()))
            return false;
        reply->SetInt("CellId", slots->GetInt(index.c_str(), -1));
        return true;
    }
    return false;
}

bool HostEngineClient::SetObjectProperty(int objectId, const char* property, const char* value)
{
    if (!d_gameData || !property || !*property || !value)
        return false;
    const std::string path = "Objects/" + std::to_string(objectId);
    // The create flag makes the Objects block and the object when they are missing.
    d_gameData->FindKey(path.c_str(), true)->SetString(property, value);
    return true;
}

void HostEngineClient::RenderObjectQuad(uint32_t objectId, int anchorX, int anchorY, int width,
                                        int height, float z, uint32_t renderOp,
                                        const int* texRect)
{
    // Recorded even without a renderer; without texRect the rectangle stays zero and hasTexRect
    // false.
    ObjectQuad quad{objectId, anchorX, anchorY, width, height, z, renderOp, {0, 0, 0, 0}, texRect != nullptr};
    if (texRect)
        std::copy(texRect, texRect + 4, quad.texRect);
    objectQuads.push_back(quad);
    if (!d_render)
        return;
    // 0 means the data names no picture creature, so object id 0 never takes the game-picture
    // branch.
    const uint32_t pictures = PictureCreatureId();
    if (pictures != 0 && objectId == pictures)
        drawGamePicture(renderOp, anchorX, anchorY, z);
    else
        drawPicture(objectId, anchorX, anchorY, width, height, renderOp);
}

uint32_t HostEngineClient::PictureCreatureId() const
{
    KeyValues* creatures = d_gameData ? d_gameData->FindKey("Creatures") : nullptr;
    return creatures && creatures->FindKey("Picture") ? uint32_t(creatures->GetInt("Picture")) : 0;
}

// The picture named by the render operation (group in the high 16 bits,
// number in the low), at its own size with its top-left at the anchor.
void HostEngineClient::drawGamePicture(uint32_t packed, int x, int y, float z)
{
    // 0x00030005 names group 3, number 5; an unknown picture draws nothing.
    IQXHostTexture* picture = d_render->GetPicture(packed >> 16, packed & 0xFFFF);
    if (!picture)
        return;
    const float scale[2] = {1.0f, 1.0f};
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    // The whole texture, unscaled, with white corners so its colours are left as they are.
    const float src[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    d_render->DrawQuadAlpha(x, y, picture, scale, zero, src, white, z);
}

uint32_t HostEngineClient::PictureColour(uint32_t objectId) const
{
    KeyValues* objects = d_gameData ? d_gameData->FindKey("Objects") : nullptr;
    const std::string id = std::to_string(objectId);
    KeyValues* object = objects ? objects->FindKey(id.c_str()) : nullptr;
    if (!object || !object->FindKey("Picture"))
        return 0;
    // Read as hex: "FF00FF00" gives 0xFF00FF00. Text that does not parse gives 0, which
    // drawPicture treats as no picture.
    return uint32_t(std::strtoul(object->GetString("Picture"), nullptr, 16));
}

uint32_t HostEngineClient::Darkened(uint32_t argb)
{
    // Halves each colour channel and keeps alpha: 0xFFC08040 becomes 0xFF604020.
    return (argb & 0xFF000000u) | ((argb >> 1) & 0x007F7F7Fu);
}

uint32_t HostEngineClient::Lightened(uint32_t argb)
{
    uint32_t out = argb & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const uint32_t c = (argb >> shift) & 0xFF;
        // Adds 0x50 to each channel, capped at 255: 0xC0 becomes 0xFF and 0x40 becomes 0x90; alpha
        // is kept.
        out |= std::min<uint32_t>(255, c + 0x50) << shift;
    }
    return out;
}

// The picture of an object: a square of its colour centred on the anchor,
// a dark outline and a lighter core; the dark render operations halve its
// colours. Objects without a picture draw nothing.
void HostEngineClient::drawPicture(uint32_t objectId, int anchorX, int anchorY, int width,
                                   int height, uint32_t renderOp)
{
    uint32_t colour = PictureColour(objectId);
    if (!colour || width <= 0 || height <= 0)
        return;
    if (renderOp & kDarkRenderOps)
        colour = Darkened(colour);
    // A 40x30 area gives side 30 - 16 = 14, an outline square at anchor minus 7, a fill from +1 to
    // 13 and a core 14 / 3 = 4 in from each edge.
    const int side = std::min(width, height) - 2 * kPictureInset;
    // Side 2 or less leaves no room inside the outline.
    if (side <= 2)
        return;
    const int x0 = anchorX - side / 2;
    const int y0 = anchorY - side / 2;
    d_render->fillRect(x0, y0, x0 + side, y0 + side, kPictureOutline);
    d_render->fillRect(x0 + 1, y0 + 1, x0 + side - 1, y0 + side - 1, colour);
    const int core = side / 3;
    d_render->fillRect(x0 + core, y0 + core, x0 + side - core, y0 + side - core, Lightened(colour));
}

bool HostEngineClient::IsGuiRenderSuppressed()
{
    // Every call is counted, whatever the answer.
    ++suppressQueries;
    return guiRenderSuppressed;
}

const QDisplayMode* HostEngineClient::GetDisplayMode()
{
    // Screen and drawing surface are the same frame here.
    const QXViewport* viewport = d_render ? d_render->GetViewport() : nullptr;
    // Without a renderer or viewport the mode reads 0 by 0.
    d_displayMode.width = viewport ? viewport->width : 0;
    d_displayMode.height = viewport ? viewport->height : 0;
    d_displayMode.unscaled = 1;
    d_displayMode.offsetEighth = 0;
    return &d_displayMode;
}

const QMainWindowRecord* HostEngineClient::GetMainWindow()
{
    return &d_mainWindow;
}
} // namespace QHost
