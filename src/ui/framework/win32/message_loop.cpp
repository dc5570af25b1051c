#include <atomic>

#include "ui/framework/win32/common_controls.h"
#include "ui/framework/win32/web_browser.h"
#include "ui/framework/win32/win32_window.h"

#include <commctrl.h>

// The user-interface thread's messages: every loop of the backend handles
// them alike, and other threads wake it through a message-only window.
namespace ui::framework::backend {
namespace {

constexpr UINT kWake = WM_APP;
constexpr const wchar_t* kWakeClass = L"qvxUiThreadWake";

HWND wakeWindow = nullptr;
std::atomic<bool> wakePending = false;

LRESULT CALLBACK WakeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kWake) return DefWindowProcW(hwnd, message, wParam, lParam);
    wakePending = false;
    RunPostedCalls();
    return 0;
}

HWND CreateWakeWindow() {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WakeProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWakeClass;
    RegisterClassExW(&windowClass);
    return CreateWindowExW(0, kWakeClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// A combo whose list is open takes Enter and Escape itself.
bool InOpenComboList(HWND hwnd) {
    for (HWND at = hwnd; at; at = GetParent(at)) {
        wchar_t name[16] = L"";
        GetClassNameW(at, name, 16);
        if (lstrcmpiW(name, L"ComboBox") == 0) return SendMessageW(at, CB_GETDROPPEDSTATE, 0, 0);
    }
    return false;
}

bool IsDialogKey(const MSG& message) {
    return message.message == WM_KEYDOWN &&
           (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE);
}

// The quit message belongs to the loop outside (the host's): it is put back.
bool HandleQuit(const MSG& message) {
    if (message.message != WM_QUIT) return false;
    ::PostQuitMessage(static_cast<int>(message.wParam));
    return true;
}

// A key for a window inside a web page goes to the page first.
bool TakenByPage(Window* window, MSG& message) {
    if (!window || message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
    for (const auto& [id, browser] : window->browsers)
        if (browser->Holds(message.hwnd)) return browser->TranslateKey(message);
    return false;
}

}  // namespace

void HandleMessage(MSG& message) {
    Window* window = WindowOf(message.hwnd);
    if (TakenByPage(window, message)) return;
    if (window && IsDialogKey(message) && IsWindowEnabled(window->hwnd) &&
        !InOpenComboList(message.hwnd)) {
        if (window->events.OnKey(message.wParam == VK_RETURN ? Key::Enter : Key::Escape)) return;
    }
    window = WindowOf(message.hwnd);  // the key may have closed it
    if (window && IsDialogMessageW(window->hwnd, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

bool Initialize() {
    if (wakeWindow) return true;
    OleInitialize(nullptr);  // the web page control and the choosers need it on this thread
    const win32::CommonControlsScope controls;
    wakeWindow = CreateWakeWindow();
    return wakeWindow != nullptr;
}

void WakeUiThread() {
    if (!wakeWindow || wakePending.exchange(true)) return;
    if (!PostMessageW(wakeWindow, kWake, 0, 0)) wakePending = false;
}

void PumpWhileBusy(const std::function<bool()>& finished) {
    // Painting, timers and posted calls, but no input: it stays queued.
    constexpr UINT kWakeMask = QS_POSTMESSAGE | QS_SENDMESSAGE | QS_PAINT | QS_TIMER;
    constexpr UINT kTake = PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE | PM_QS_PAINT;
    // What waits is handled in rounds (one ends in time when messages keep
    // coming); the first round comes before the work's end is looked at, so
    // what was posted as the work began is seen however quick the work is.
    MSG message;
    for (;;) {
        const ULONGLONG until = GetTickCount64() + 50;
        while (GetTickCount64() < until && PeekMessageW(&message, nullptr, 0, 0, kTake)) {
            if (HandleQuit(message)) return;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (finished()) return;
        MsgWaitForMultipleObjectsEx(0, nullptr, 50, kWakeMask, MWMO_INPUTAVAILABLE);
    }
}

void PumpMessages(int maxWaitMs) {
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(maxWaitMs), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
    // Messages that keep coming (a worker's progress) end the round in time.
    const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(maxWaitMs) + 20;
    MSG message;
    while (GetTickCount64() < until && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (HandleQuit(message)) return;
        HandleMessage(message);
    }
}

}  // namespace ui::framework::backend
