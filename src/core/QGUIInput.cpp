// Window messages into GUI input, the input statuses and the cursor rule.
#include <CEGUI/CEGUI.h>

#include <exception>

#include "codepage.h"
#include "core/HostCallGuard.h"
#include "core/IMEBase.h"
#include "core/QGUI.h"
#include "winservices.h"

namespace QGUI
{
namespace
{
// The pending lead byte of a double-byte character.
unsigned char g_leadByte = 0;
// Set while g_leadByte holds a lead byte that is still waiting for its second byte. Both values
// are module-wide, not per object, and they persist between messages.
bool g_leadPending = false;

// System-key bits of statuses 1 to 6.
const uint32_t kStatusKeyBits[QGUI_STATUS_COUNT] = {0, 0x80, 0x08, 0x04, 0x01, 0x10, 0x02};

// Message numbers are given by value. The trailing underscore keeps the names from being replaced
// by the platform's macros of the same names.
enum : UINT
{
    WM_NCMOUSEMOVE_ = 0x00A0,
    WM_EXITMENULOOP_ = 0x0212,
    WM_CAPTURECHANGED_ = 0x0215
};

// Null when no CEGUI::System singleton exists. Otherwise it is the system's default GUI context.
CEGUI::GUIContext* Context()
{
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    return system ? &system->getDefaultGUIContext() : nullptr;
}

// The drawing-surface position that a mouse message's lParam gives.
CEGUI::Vector2f MousePositionOf(CQGUI& gui, LPARAM lParam)
{
    // Coordinates are signed: a captured mouse left of or above the client
    // area has negative positions.
    int x = GetXLParam(lParam);
    int y = GetYLParam(lParam);
    // While web pages are open the window's coordinates are screen
    // coordinates; the interface works on the game's drawing surface.
    if (gui.HasHTMLWindow())
    {
        // A zero-size rectangle carries the point through TransformScreenRect, and only its left
        // and top are read back.
        QGUIRect position{x, y, 0, 0};
        gui.TransformScreenRect(&position, true);
        x = position.left;
        y = position.top;
    }
    return CEGUI::Vector2f(static_cast<float>(x), static_cast<float>(y));
}

// Whether the cursor stands where a move to the position would put it: the
// GUI library keeps the cursor inside its constraint area, so a position
// outside is compared where the library would put it.
bool CursorStandsAt(const CEGUI::MouseCursor& cursor, CEGUI::Vector2f position)
{
    // Right and bottom are exclusive and left and top inclusive. In an area 0..800 wide, x=800
    // becomes 799 and x=-5 becomes 0. The result then needs exact float equality with the cursor
    // position.
    const CEGUI::Rectf area = cursor.getConstraintArea();
    if (position.d_x >= area.right())
        position.d_x = area.right() - 1;
    if (position.d_y >= area.bottom())
        position.d_y = area.bottom() - 1;
    if (position.d_y < area.top())
        position.d_y = area.top();
    if (position.d_x < area.left())
        position.d_x = area.left();
    return position == cursor.getPosition();
}

} // namespace

// Indexed by virtual-key code. translateVirtualKey treats a zero entry as unmapped. The generic
// and left-hand Shift, Control and Menu keys get the same values, so a key reported either way
// maps alike.
void CQGUI::fillKeyTable()
{
    unsigned char* t = m_KeyTable;
    t[VK_BACK] = 0x0E;
    t[VK_RETURN] = 0x1C;
    t[VK_SHIFT] = 0x2A;
    t[VK_CONTROL] = 0x1D;
    t[VK_MENU] = 0x38;
    t[VK_ESCAPE] = 0x01;
    t[VK_PRIOR] = 0xC9;
    t[VK_NEXT] = 0xD1;
    t[VK_END] = 0xCF;
    t[VK_HOME] = 0xC7;
    t[VK_LEFT] = 0xCB;
    t[VK_UP] = 0xC8;
    t[VK_RIGHT] = 0xCD;
    t[VK_DOWN] = 0xD0;
    t[VK_DELETE] = 0xD3;
    t[0x30] = 0x0B; // '0'
    // '1' to '9' take consecutive values: d=5 gives t['5']=0x06. '0' is set apart because its
    // virtual-key code comes before '1' while its value follows '9'.
    for (int d = 1; d <= 9; ++d)
        t['0' + d] = static_cast<unsigned char>(0x01 + d);
    static const unsigned char letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                              0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                              0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    // Letter virtual-key codes equal the uppercase ASCII codes, so letters[i] belongs to 'A'+i.
    for (int i = 0; i < 26; ++i)
        t['A' + i] = letters[i];
    // F1 to F10 have consecutive virtual-key codes and get 0x3B to 0x44. F11 and F12 do not
    // continue that run and are set separately.
    for (int f = 0; f < 10; ++f)
        t[VK_F1 + f] = static_cast<unsigned char>(0x3B + f);
    t[VK_F11] = 0x57;
    t[VK_F12] = 0x58;
    t[VK_LSHIFT] = 0x2A;
    t[VK_RSHIFT] = 0x36;
    t[VK_LCONTROL] = 0x1D;
    t[VK_RCONTROL] = 0x9D;
    t[VK_LMENU] = 0x38;
    t[VK_RMENU] = 0xB8;
}

// A zero is written for an unmapped key, so the caller never reads an unset value. The return
// value tells mapped from unmapped.
bool CQGUI::translateVirtualKey(WPARAM virtualKey, uint32_t* keyCode) const
{
    // Codes beyond the table (forwarded or synthesised messages) have no entry.
    const uint32_t code = virtualKey < 256 ? m_KeyTable[virtualKey] : 0;
    if (keyCode)
        *keyCode = code;
    return code != 0;
}

// The two values in each pair give the same status, so either side's modifier key counts.
// QGUI_STATUS_COUNT means "no status", and callers test for it with < QGUI_STATUS_COUNT.
int CQGUI::statusFromScanCode(uint32_t keyCode)
{
    switch (keyCode)
    {
    case 0x1D:
    case 0x9D:
        return QGUI_STATUS_CONTROL;
    case 0x2A:
    case 0x36:
        return QGUI_STATUS_SHIFT;
    case 0x38:
    case 0xB8:
        return QGUI_STATUS_ALT;
    default:
        return QGUI_STATUS_COUNT;
    }
}

float CQGUI::currentTime() const
{
    // Without host globals the time is 0. That is the same value GetStatusDuration reads as "not
    // held", so presses are not timed.
    return m_pHostGlobals ? m_pHostGlobals->curtime : 0.0f;
}

void CQGUI::setPressTime(int status, float seconds)
{
    // Out-of-range statuses, including the QGUI_STATUS_COUNT sentinel, are ignored. Storing 0
    // marks the status as released.
    if (status >= 0 && status < QGUI_STATUS_COUNT)
        m_PressTimes[status] = seconds;
}

void CQGUI::clearPressTimes()
{
    for (float& t : m_PressTimes)
        t = 0.0f;
}

// Status 0 has no key bit and is refused. Other statuses are tested by masking the context's
// current system keys with that status's entry in kStatusKeyBits.
bool CQGUI::getStatusFlag(int status) const
{
    CEGUI::GUIContext* ctx = Context();
    if (!ctx || status < 1 || status >= QGUI_STATUS_COUNT)
        return false;
    return (ctx->getSystemKeys().get() & kStatusKeyBits[status]) != 0;
}

bool CQGUI::IsStatusOn(int32_t status)
{
    if (!IsRunning())
        return false;
    const CModuleCallScope scope;
    if (status < 0 || status >= QGUI_STATUS_COUNT)
        return false;
    if (status != QGUI_STATUS_MOUSE_OVER_UI)
        return getStatusFlag(status);

    CEGUI::GUIContext* ctx = Context();
    if (!ctx)
        return false;
    CEGUI::Window* w = ctx->getWindowContainingMouse();
    CEGUI::Window* sheet = ctx->getRootWindow();
    if (!w || w == sheet)
        return false;
    // The answer starts as whether the hovered window is enabled, counting disabled ancestors. A
    // disabled window never counts as UI under the mouse.
    bool result = !w->isEffectiveDisabled();
    // The walk goes up to, but not into, the root. A "MouseThrough" of "1" makes the mouse count
    // as outside the UI. A nonzero MOUSE_OVER_UI override stops at the first window that has the
    // property and keeps the enabled answer. "MouseThroughLookupStop" is checked after the
    // window's own MouseThrough, so a window carrying both still passes through.
    while (w && w != sheet)
    {
        if (w->isPropertyPresent("MouseThrough"))
        {
            if (m_StatusOverrides[QGUI_STATUS_MOUSE_OVER_UI] != 0)
                break;
            if (w->getProperty("MouseThrough") == "1")
            {
                result = false;
                break;
            }
        }
        if (w->isPropertyPresent("MouseThroughLookupStop"))
            break;
        w = w->getParent();
    }
    return result;
}

float CQGUI::GetStatusDuration(int32_t status)
{
    if (!IsRunning())
        return 0.0f;
    const CModuleCallScope scope;
    if (status < 0 || status >= QGUI_STATUS_COUNT)
        return 0.0f;
    // A press time of 0 means the status is not held. Otherwise the duration is host time since
    // the press: pressed at 10.0 and read at 12.5, it gives 2.5.
    if (m_PressTimes[status] == 0.0f)
        return 0.0f;
    return currentTime() - m_PressTimes[status];
}

bool CQGUI::SetStatus(int32_t status, int32_t value)
{
    if (!IsRunning())
        return false;
    const CModuleCallScope scope;
    // Statuses outside the table are refused rather than written anywhere.
    if (status < 0 || status >= QGUI_STATUS_COUNT)
        return false;
    // The value is stored per status. IsStatusOn reads the MOUSE_OVER_UI entry to decide whether
    // MouseThrough windows are skipped.
    m_StatusOverrides[status] = value;
    return true;
}

bool CQGUI::GetMousePosition(int32_t* x, int32_t* y)
{
    if (!IsRunning())
        return false;
    const CModuleCallScope scope;
    CEGUI::GUIContext* ctx = Context();
    if (!ctx)
        return false;
    const CEGUI::Vector2f pos = ctx->getMouseCursor().getPosition();
    if (x)
        *x = static_cast<int32_t>(pos.d_x);
    if (y)
        *y = static_cast<int32_t>(pos.d_y);
    return false;
}

void CQGUI::updateCursorVisibility()
{
    // The GUI's own cursor replaces the system one only while the mouse is inside and the system
    // cursor is not forced.
    const bool hideSystem = m_bMouseInside && !m_bSystemCursorForced;
    if (hideSystem)
    {
        // ShowCursor keeps a display counter, and the cursor is hidden only while it is below
        // zero. The loops call it until the counter crosses zero: from 2, three calls of
        // ShowCursor(false) reach -1.
        while (::ShowCursor(false) >= 0)
        {
        }
    }
    else
    {
        while (::ShowCursor(true) < 0)
        {
        }
    }
    if (CEGUI::GUIContext* ctx = Context())
        ctx->getMouseCursor().setVisible(hideSystem);
}

void CQGUI::onMouseEnterWindow()
{
    // Only a real transition touches the cursor, so repeated moves do not call ShowCursor each
    // time.
    if (m_bMouseInside)
        return;
    m_bMouseInside = true;
    updateCursorVisibility();
}

void CQGUI::onMouseLeaveWindow()
{
    if (!m_bMouseInside)
        return;
    m_bMouseInside = false;
    updateCursorVisibility();
}

void CQGUI::ShowSystemCursor(bool show)
{
    if (!IsRunning())
        return;
    const CModuleCallScope scope;
    // An unchanged request returns early without touching the display counter.
    if (m_bSystemCursorForced == show)
        return;
    m_bSystemCursorForced = show;
    updateCursorVisibility();
}

void CQGUI::onImeChar(uint16_t unit)
{
    if (!IsRunning())
        return;
    const CModuleCallScope scope;
    if (CEGUI::GUIContext* ctx = Context())
        GetGlobalObject()->guardHostCall("onImeChar", [ctx, unit] { ctx->injectChar(unit); });
}

// Characters of the local code page: bytes below 0xA1 are injected as they
// are; a byte from 0xA1 up leads a double-byte character completed by the
// next character byte from 0xA1 up. A pending lead byte waits for the next
// character message, whatever other messages come between.
bool CQGUI::injectAnsiChar(uint16_t c)
{
    CEGUI::GUIContext* ctx = Context();
    const unsigned char b = static_cast<unsigned char>(c & 0xFF);
    // A single byte such as 0x41 is injected with the whole unit and drops any pending lead byte,
    // which is then lost.
    if (b < 0xA1)
    {
        g_leadPending = false;
        return ctx->injectChar(c);
    }
    // The first high byte is held back and reported as consumed, but nothing is injected yet.
    if (!g_leadPending)
    {
        g_leadByte = b;
        g_leadPending = true;
        return true;
    }
    // MB_ERR_INVALID_CHARS makes an invalid pair fail rather than convert to a default character.
    g_leadPending = false;
    const char bytes[2] = {static_cast<char>(g_leadByte), static_cast<char>(b)};
    char16_t unit = 0;
    // A pair that does not convert to exactly one unit injects nothing.
    if (::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, 2, &unit, 1) != 1)
        return false;
    return ctx->injectChar(static_cast<CEGUI::String::value_type>(unit));
}

bool CQGUI::moveMouse(LPARAM lParam)
{
    // Any client-area move marks the mouse as inside, switching the cursors before the position is
    // injected. WM_MOUSELEAVE and non-client moves switch them back.
    onMouseEnterWindow();
    const CEGUI::Vector2f position = MousePositionOf(*this, lParam);
    return Context()->injectMousePosition(position.d_x, position.d_y);
}

// A button acts where its own message says: a host that replays or makes up
// its input may send no move before it. Where the cursor already stands
// there (a Windows host sends the move first), nothing happens.
void CQGUI::moveMouseToButton(LPARAM lParam)
{
    if (!CursorStandsAt(Context()->getMouseCursor(), MousePositionOf(*this, lParam)))
        moveMouse(lParam);
}

bool CQGUI::ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsRunning())
        return false;
    const CModuleCallScope scope;
    if (!m_pHostGlobals)
        return false;
    return guardHostCall("ProcessMessage", false,
                         [&] { return processMessage(window, message, wParam, lParam); });
}

bool CQGUI::processMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool result = false;
    bool trapped = false;
    // The IME handler sees every message first. A message it traps goes no further and is reported
    // as not handled.
    GetIMEBase().ProcessMessage(window, message, wParam, lParam, &trapped);
    if (trapped)
        return false;

    CEGUI::GUIContext& ctx = *Context();
    switch (message)
    {
    case WM_MOUSEMOVE:
        result = moveMouse(lParam);
        break;
    case WM_NCMOUSEMOVE_:
    case WM_MOUSELEAVE:
        onMouseLeaveWindow();
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        moveMouseToButton(lParam);
        // Read after the cursor is placed at the click and before the press is injected, so it
        // reflects the window under the press and not the state after its handlers ran.
        const bool over = IsStatusOn(QGUI_STATUS_MOUSE_OVER_UI);
        const bool injected = ctx.injectMouseButtonDown(CEGUI::LeftButton);
        result = injected && over;
        if (result)
        {
            CEGUI::Window* w = ctx.getWindowContainingMouse();
            // A left press taken by a window whose type is not a menu item runs g_fn_hide_RB_menu.
            if (w && w->getType().find("MenuItem") == CEGUI::String::npos)
                ExecuteScriptGlobal("g_fn_hide_RB_menu");
        }
        // A press time is set only if none is recorded. A double-click after a press keeps the
        // first press time, so the duration still counts from the first press.
        if (GetStatusDuration(QGUI_STATUS_LBUTTON) == 0.0f)
            setPressTime(QGUI_STATUS_LBUTTON, currentTime());
        break;
    }
    case WM_LBUTTONUP:
    {
        moveMouseToButton(lParam);
        const bool over = IsStatusOn(QGUI_STATUS_MOUSE_OVER_UI);
        const bool injected = ctx.injectMouseButtonUp(CEGUI::LeftButton);
        result = injected && over;
        // Cleared whether or not the GUI took the release.
        setPressTime(QGUI_STATUS_LBUTTON, 0.0f);
        break;
    }
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    {
        moveMouseToButton(lParam);
        const bool right = message == WM_RBUTTONDOWN;
        const bool injected =
            ctx.injectMouseButtonDown(right ? CEGUI::RightButton : CEGUI::MiddleButton);
        result = injected && IsStatusOn(QGUI_STATUS_MOUSE_OVER_UI);
        const int status = right ? QGUI_STATUS_RBUTTON : QGUI_STATUS_MBUTTON;
        if (GetStatusDuration(status) == 0.0f)
            setPressTime(status, currentTime());
        break;
    }
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    {
        moveMouseToButton(lParam);
        const bool right = message == WM_RBUTTONUP;
        const bool injected =
            ctx.injectMouseButtonUp(right ? CEGUI::RightButton : CEGUI::MiddleButton);
        result = injected && IsStatusOn(QGUI_STATUS_MOUSE_OVER_UI);
        setPressTime(right ? QGUI_STATUS_RBUTTON : QGUI_STATUS_MBUTTON, 0.0f);
        break;
    }
    case WM_MOUSEWHEEL:
        // The wheel delta is divided by 120, the size of one notch. A delta of -240 injects -2.0.
        result = ctx.injectMouseWheelChange(static_cast<float>(GetWheelDeltaWParam(wParam)) / 120.0f);
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    {
        uint32_t key = 0;
        const bool mapped = translateVirtualKey(wParam, &key);
        result = ctx.injectKeyDown(static_cast<CEGUI::Key::Scan>(key));
        if (mapped)
        {
            const int status = statusFromScanCode(key);
            if (status < QGUI_STATUS_COUNT && GetStatusDuration(status) == 0.0f)
                setPressTime(status, currentTime());
        }
        // An Enter that the GUI did not consume runs key_process.lua.
        if (!result && wParam == VK_RETURN)
            ExecuteScpritFile("key_process.lua");
        break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
    {
        uint32_t key = 0;
        // An unmapped key release is not injected, and the message reports not handled.
        if (!translateVirtualKey(wParam, &key))
            break;
        result = ctx.injectKeyUp(static_cast<CEGUI::Key::Scan>(key));
        // An Escape release that the GUI did not consume closes the topmost closable panel.
        if (!result && key == CEGUI::Key::Escape)
            closeTopmostPanel();
        const int status = statusFromScanCode(key);
        if (status < QGUI_STATUS_COUNT)
            setPressTime(status, 0.0f);
        break;
    }
    case WM_CHAR:
    case WM_SYSCHAR:
        // Only the low 16 bits of wParam are passed on.
        result = injectAnsiChar(static_cast<uint16_t>(wParam & 0xFFFF));
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_EXITMENULOOP_:
    case WM_CAPTURECHANGED_:
        // These messages can separate a press from its release, so every press time restarts from
        // zero instead of timing a release that may not arrive.
        clearPressTimes();
        break;
    case WM_MOVE:
        // Native web controls follow the main window.
        OnMainWindowMoved();
        break;
    case WM_SYSCOMMAND:
        // Only SC_CLOSE runs panel_oper_system. The message still reports not handled.
        if (wParam == SC_CLOSE)
            ExecuteScriptGlobal("panel_oper_system");
        break;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        break;
    default:
        break;
    }
    return result;
}
} // namespace QGUI
