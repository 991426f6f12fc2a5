/*
 * Passes the host's input-method calls on to the ImeUi functions. Initialize gives ImeUi the
 * module's pool allocator, the main object's character callback and the window. The other calls
 * answer 0 or false unless the module runs, and otherwise hold a module call scope while they
 * work.
 */
#include "core/IMEBase.h"

#include <algorithm>
#include <cstdint>

#include "ImeUi.h"
#include "core/ModuleMemory.h"
#include "core/QGUI.h"

CIMEBase::CIMEBase()
{
    ImeUi_SetCaretPosition(100, 100);
}

CIMEBase::~CIMEBase() {}

int32_t CIMEBase::EnableIme(int32_t mode)
{
    if (!QGUI::CQGUI::IsRunning())
        return 0;
    const QGUI::CModuleCallScope scope;
    // Any positive mode enables the input method; zero or a negative mode disables it, and the
    // mode is returned as given.
    ImeUi_EnableIme(mode > 0);
    return mode;
}

int32_t CIMEBase::SetCaretPosition(int32_t x, int32_t y, int32_t, int32_t, int32_t dx)
{
    if (!QGUI::CQGUI::IsRunning())
        return 0;
    const QGUI::CModuleCallScope scope;
    // The offset saturates at the ends of the int range instead of
    // overflowing.
    const int64_t caretX = std::clamp<int64_t>(static_cast<int64_t>(x) + dx, INT32_MIN, INT32_MAX);
    // For example, x = 2147483000 and dx = 1000 sum to 2147484000 in 64 bits, which is clamped to
    // INT32_MAX.
    ImeUi_SetCaretPosition(static_cast<int32_t>(caretX), y);
    return 1;
}

bool CIMEBase::Initialize(HWND window)
{
    ImeUi_SetCallback(nullptr, &QGUI::ModulePoolAlloc, &QGUI::ModulePoolFree, nullptr,
                      &QGUI::CQGUI::onImeChar);
    m_hWnd = window;
    ImeUi_Initialize(window, false);
    return true;
}

bool CIMEBase::ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM& lParam,
                              bool* trapped)
{
    if (!QGUI::CQGUI::IsRunning())
        return false;
    const QGUI::CModuleCallScope scope;
    return ImeUi_ProcessMessage(window, message, wParam, lParam, trapped) != 0;
}
