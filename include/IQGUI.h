// The main interface of the interface module, handed out as "QGUI001".
#pragma once

#include <cstdint>

#include "HostGlobals.h"
#include "interface.h"
#include "winapi.h"

#define QGUI_INTERFACE_VERSION "QGUI001"

class KeyValues;

// A panel handle: low 16 bits the pool slot, high 16 bits a serial number.
struct HandleBase
{
    uint32_t value = 0;
};

// Input statuses.
enum QGUIStatus
{
    QGUI_STATUS_MOUSE_OVER_UI = 0,
    QGUI_STATUS_ALT = 1,
    QGUI_STATUS_CONTROL = 2,
    QGUI_STATUS_SHIFT = 3,
    QGUI_STATUS_LBUTTON = 4,
    QGUI_STATUS_MBUTTON = 5,
    QGUI_STATUS_RBUTTON = 6,
    QGUI_STATUS_COUNT = 7
};

// Screen rectangle in pixels.
struct QGUIRect
{
    int32_t left, top, right, bottom;
};

// Corner colours, ARGB.
struct QGUIColours
{
    uint32_t topLeft, topRight, bottomLeft, bottomRight;
};

struct QGUIScale
{
    float x, y;
};

struct lua_State;
typedef int (*ScriptPackageOpenFn)(lua_State*);

namespace CEGUI { class Window; }

namespace QGUI
{
// A panel: a window tree built from a layout and its script.
class IPanel
{
public:
    virtual ~IPanel() {}
    virtual const char* GetName() = 0;
};

// The calls of a host, in order (docs/host.md, the host guide):
// SetScreenSize (winservices.h), Init, then per frame the window messages
// through ProcessMessage and one Update, and ShutDown at the end. Before
// Init and after ShutDown every other call answers false, 0, -1, "" or null
// and does nothing (the widgets' Unregister and Unbind calls still forget a
// window); nothing is logged.
class IQGUI : public IBaseInterface
{
public:
    // Starts the interface, once per load of the library. factories: the
    // host's interface factories, each asked by name (interface.h) for
    // "QXRender" (IQXRender.h), "FileSystem001" (IBaseFileSystem.h), both
    // required, and "QEngineClient001" (IQEngineClient.h), optional: without
    // it messages to the game go to the module's own parsers and no input
    // method starts. host: the clock record (HostGlobals.h), kept. Give the
    // screen size first (SetScreenSize). Init loads no style and runs no
    // script: the host runs its start-up script next (ExecuteScpritFile),
    // which loads a style (LoadUIStyle) and builds panels. False when the
    // record is missing, an interface is missing, or the module was started
    // before in this load (a second Init, also after ShutDown, is refused).
    // The factories are asked in array order, each at most once per name,
    // until one writes IFACE_OK; one factory may serve every name. A factory
    // that throws: one error logged, false. No factory is asked after Init.
    virtual bool Init(CreateInterfaceFn* factories, int32_t count, HostGlobals* host) = 0;
    // Logs the module's memory line, unloads every scheme and makes every
    // later call do nothing. It releases no host texture: the GUI system,
    // its imagesets, fonts and their textures live until the process ends,
    // so the host keeps the library loaded and its render interface alive
    // until then.
    virtual void ShutDown() = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual bool IsActive() = 0;
    // One frame: advances the interface by the record's frame time, runs the
    // frame's script callbacks and timers, posts queued sounds, and draws the
    // whole interface through the render interface (there is no separate
    // draw call): the host advances the record's time before each Update and
    // is ready for the drawer's calls during it.
    virtual void Update() = 0;
    // One window message of the game window; true when the interface took
    // it (the game should then ignore it). window: the game window, the
    // handle in the engine client's QMainWindowRecord; it goes to the input
    // method only. Mouse positions in lParam are pixels of the drawing
    // surface (while a web window is open, screen pixels, which the module
    // converts with TransformScreenRect). A button message acts at its own
    // position: where the cursor stands elsewhere, the module first moves it
    // there as a WM_MOUSEMOVE would, so no move needs to come before it.
    // A mouse move answers the GUI library's answer: true when the cursor
    // moved over any window, the root sheet included, so it does not tell
    // whether the mouse is over the interface: IsStatusOn
    // (QGUI_STATUS_MOUSE_OVER_UI) does. A button message is true only when a
    // window took it and the mouse is over the interface (docs/host.md,
    // "Input"). A host with web controls passes each message to
    // IsWebCtrlMessage first.
    virtual bool ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void SetHostFlag(bool flag) = 0;
    virtual IPanel* CreatePanel(HandleBase* handle, const char* name) = 0;
    virtual IPanel* QueryPanel(HandleBase* handle) = 0;
    virtual void ReleasePanel(HandleBase* handle) = 0;
    virtual IPanel* CreateSheetPanel(HandleBase* handle, bool makeSheet) = 0;
    virtual bool SetPanelAsSheet(HandleBase* handle, int flag) = 0;
    virtual void HidePanel(HandleBase* handle) = 0;
    virtual bool AddToChildPanel(HandleBase* parent, HandleBase* child) = 0;
    virtual bool AddPanelToRoot(HandleBase* handle) = 0;
    virtual bool LoadUIStyle(const char* style) = 0;
    // Messages are KeyValues trees (KeyValues.h); either side may make,
    // read and destroy them.
    // A message from the game, for the parser registered under its name.
    // True when a parser took it: the module has destroyed it. False leaves
    // it the caller's. The module registers one, "_KeyVal_UpdateTitle"
    // (taken, no further effect); every other name answers false. A game
    // hands the interface its data through script globals
    // (CallScriptFunction).
    virtual bool RecvKeyVal(KeyValues* message) = 0;
    // A message to the game: its names and string values are rewritten in
    // place from UTF-8 into the local code page, then it goes to the engine
    // client's RecvKeyVal, whose answer is returned (without an engine
    // client, to RecvKeyVal above). False leaves it the caller's. The
    // messages the module sends: docs/host.md.
    virtual bool SendKeyVal(KeyValues* message) = 0;
    // A question to the game: the request, rewritten as SendKeyVal does,
    // goes with the reply to the engine client, which fills the reply (false
    // without an engine client). Both stay the caller's. The questions the
    // module asks, their keys and replies: docs/host.md.
    virtual bool QueryKeyVal(KeyValues* request, KeyValues* reply) = 0;
    virtual bool ExecuteScpritFile(const char* file) = 0;
    virtual int ExecuteScriptGlobal(const char* name) = 0;
    virtual int CallScriptGlobalNumber(const char* name, int value) = 0;
    // QGUI_STATUS_MOUSE_OVER_UI: the mouse is over an interface window that
    // takes mouse input (not the root sheet, a disabled window or one whose
    // "MouseThrough" is "1"); the others: that key or button is down.
    virtual bool IsStatusOn(int32_t status) = 0;
    // Fills x and y (those not null) with the interface cursor's position,
    // truncated toward zero, and answers false, always.
    virtual bool GetMousePosition(int32_t* x, int32_t* y) = 0;
    virtual bool RedrawPanel(HandleBase* handle) = 0;
    virtual bool EnablePanel(HandleBase* handle, bool enable) = 0;
    virtual bool IsPanelActive(HandleBase* handle) = 0;
    virtual bool ShowPanel(HandleBase* handle, bool show) = 0;
    virtual bool IsPanelVisible(HandleBase* handle) = 0;
    virtual bool IsPanelValid(HandleBase* handle) = 0;
    virtual bool MovePanelToFront(HandleBase* handle, bool front) = 0;
    virtual const char* GetPanelName(HandleBase* handle) = 0;
    virtual void FirePanelEvent(HandleBase* handle, const char* eventName) = 0;
    virtual void UpdateDisplaySize() = 0;
    // The game widgets register and bind themselves (RegisterGameWindow,
    // RegisterWindowByName, BindWindowToObject and their opposites); a host
    // tells them what changed: each refreshed window asks the game again
    // when it is next drawn.
    virtual void RegisterGameWindow(CEGUI::Window* window) = 0;
    virtual void UnregisterGameWindow(CEGUI::Window* window) = 0;
    virtual bool IsGameWindowRegistered(CEGUI::Window* window) = 0;
    virtual void OpenScriptPackage(ScriptPackageOpenFn open) = 0;
    // A provider's answers changed (which object sits in a slot, which
    // creature a selector names): every window of the window types it serves
    // asks again. key: "GamePackageManagerProxy", "SpellProxyMgr", "BuffMgr"
    // or "GameCreatureProvider".
    virtual void RefreshWindowsByName(const char* key) = 0;
    virtual void RegisterWindowByName(CEGUI::Window* window, const char* key) = 0;
    virtual void UnregisterWindowByName(CEGUI::Window* window, const char* key) = 0;
    virtual void BindWindowToObject(CEGUI::Window* window, int objectId) = 0;
    virtual void UnbindWindowFromObject(CEGUI::Window* window, int objectId) = 0;
    // Something the game shows of the object changed (a property, its
    // tooltip, its picture): the windows showing it ask again.
    virtual void RefreshObjectWindows(int objectId) = 0;
    // The object's id changed: the windows showing oldId show newId.
    virtual void RebindObjectWindows(int oldId, int newId) = 0;
    virtual const char* FetchString(const char* key) = 0;
    virtual const char* CallScriptGlobalNumberToString(const char* name, int value) = 0;
    virtual int DrawText(const char* utf8Text, const QGUIRect* rect, const QGUIColours* colours,
                         const QGUIRect* clip, int format, int font, const QGUIScale* scale) = 0;
    virtual int DrawTextColour(const char* text, const QGUIRect* rect, uint32_t colour,
                               const QGUIRect* clip, int format, int font) = 0;
    virtual bool LoadFont(int index, const char* fontName) = 0;
    virtual const char* GetFontName(int index) = 0;
    virtual double FetchNumber(const char* key) = 0;
    virtual uint32_t FetchColour(const char* key) = 0;
    virtual int CallScriptGlobalNumberString(const char* name, int value, const char* text) = 0;
    virtual const char* CallScriptGlobal2Strings(const char* name, const char* a, const char* b) = 0;
    virtual const char* CallScriptGlobal2Strings2Numbers(const char* name, const char* a,
                                                         const char* b, int n1, int n2) = 0;
    virtual void ReloadStyleImageset(const char* style, const char* variant, const char* ext) = 0;
    virtual void OnDisplaySizeChanged() = 0;
    virtual void playSoundEffect(int32_t x, int32_t y, const char* name) = 0;
    virtual double CallScriptGlobalStringNumber(const char* name, const char* s, int value) = 0;
    // A set of names kept for the host (true); Unmark answers whether the
    // name was marked. Progress bars and game tooltips unmark their own name
    // when destroyed; Activate and Deactivate empty the set.
    virtual bool MarkWindowName(const char* name) = 0;
    virtual bool UnmarkWindowName(const char* name) = 0;
    virtual HostGlobals* GetHostGlobals() = 0;
    virtual int CallScriptGlobal2Strings4Numbers(const char* name, const char* a, const char* b,
                                                 int n1, int n2, int n3, int n4) = 0;
    virtual QGUIRect* GetTextExtent(QGUIRect* out, int font, const char* text) = 0;
    virtual uint32_t FetchColourBySet(const char* key, int set) = 0;
    virtual float GetStatusDuration(int32_t status) = 0;
    virtual bool SetStatus(int32_t status, int32_t value) = 0;
    // Calls the script global with the arguments the format names: "%d" an
    // int, "%s" a text in the local code page (null: ""), "%b" an int's low
    // byte, "%w" its low 16 bits; other characters pass nothing. Arguments
    // are read as the format says (a missing one, or one of another type, is
    // undefined behaviour, as with printf). Answers the global's number,
    // truncated; -1 (logged) when it is no function, fails or answers no
    // number.
    virtual int CallScriptFunction(const char* name, const char* format, ...) = 0;
    virtual void QueueGuideCmdText(const char* first, const char* second, int a, int b, int c) = 0;
    virtual CreateInterfaceFn GetInterfaceFactory(int index) = 0;
    virtual const void* GetMainWindow() = 0;
    // The interface's cursor is drawn, and the system cursor hidden
    // (ShowCursor, winservices.h), while the mouse is inside the game window
    // and the system cursor is not forced on. true forces it on, false lets
    // the interface's cursor show. The module forces it on itself whenever
    // a web-page window gets its native control, and off when the last one
    // goes: a host without a system cursor calls ShowSystemCursor(false)
    // before each Update.
    virtual void ShowSystemCursor(bool show) = 0;
    virtual bool TransformScreenRect(QGUIRect* rect, bool inverse) = 0;
    virtual void ManipulateHTMLWindow(int a, int b, int c) = 0;
    virtual bool HasHTMLWindow() = 0;
    virtual int DrawTextEx(const char* utf8Text, const QGUIRect* rect, const QGUIColours* colours,
                           const QGUIRect* clip, int format, int font, const QGUIScale* scale,
                           const uint32_t* extraColour) = 0;
    virtual int DrawTextColourEx(const char* text, const QGUIRect* rect, uint32_t colour,
                                 const QGUIRect* clip, int format, int font,
                                 const uint32_t* extraColour) = 0;
    // message: the host's window message, or a pointer to its message record.
    // Hands it to the web control manager's PreTranslateMessage, which the
    // module calls nowhere else: a host with web controls calls this for
    // every message, before ProcessMessage. True: it belongs to a web
    // control. False without a web control manager.
    virtual bool IsWebCtrlMessage(uintptr_t message) = 0;
    virtual int32_t GetUserValue() = 0;
    virtual void ReleaseRootPanel(HandleBase* handle) = 0;
};
} // namespace QGUI
