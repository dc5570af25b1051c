/*
 * Builds and shows test dialogs from templates, drains this thread's queue, runs deferred calls
 * and works out where screenshots go. TestDialog turns the template into in-memory dialog bytes,
 * creates a modeless dialog whose procedure only accepts WM_INITDIALOG, sets up the controls and
 * the pictures at the window's DPI, then shows and paints it and drains the queue. CallFromQueue
 * posts a heap-allocated function to a message-only window of the calling thread; that window's
 * procedure runs the function and deletes it, so the call happens whenever any loop on the thread,
 * a modal one included, dispatches it.
 */
#include "test_dialog.h"

#include <utility>
#include <vector>

#include "ui/framework/win32/control_setup.h"
#include "ui/framework/win32/dpi.h"

namespace ui::framework::win32 {
namespace {

// Returning TRUE for WM_INITDIALOG lets the dialog manager set the first focus; every other
// message goes to default dialog handling.
INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

constexpr UINT kCall = WM_APP;

LRESULT CALLBACK CallProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kCall) return DefWindowProcW(window, message, wParam, lParam);
    auto* call = reinterpret_cast<std::function<void()>*>(lParam);
    (*call)();
    delete call;
    return 0;
}

// A message-only window of this thread that carries out posted calls.
HWND CallWindow() {
    // Made once per thread on first use, because a window's messages are dispatched only on the
    // thread that created it; a Static window is given CallProc as its procedure.
    thread_local const HWND window = [] {
        const HWND made = CreateWindowExW(0, L"Static", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                          GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(made, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CallProc));
        return made;
    }();
    return window;
}

}  // namespace

TestDialog::TestDialog(const DialogTemplate& dialogTemplate) {
    const DialogTemplateBytes bytes(dialogTemplate);
    window_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                         static_cast<const DLGTEMPLATE*>(bytes.Data()), nullptr,
                                         QuietProc, 0);
    if (!window_) return;
    SetUpControls(window_, dialogTemplate);
    // The icons are kept so that the destructor frees them after the window that shows them is
    // gone.
    pictures_ = SetPictures(window_, dialogTemplate, DpiOf(window_));
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    UpdateWindow(window_);
    PumpMessages();
}

TestDialog::~TestDialog() {
    if (window_) DestroyWindow(window_);
    for (const HICON picture : pictures_) DestroyIcon(picture);
    PumpMessages();
}

void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void CallFromQueue(std::function<void()> call) {
    PostMessageW(CallWindow(), kCall, 0,
                 reinterpret_cast<LPARAM>(new std::function<void()>(std::move(call))));
}

std::string ShotPath(const std::string& name) {
    const DWORD size = GetEnvironmentVariableW(L"QVX_SHOT_FOLDER", nullptr, 0);
    if (size == 0) return {};
    std::wstring folder(size, L'\0');
    // The first call gave the size including the terminator; this one returns the characters
    // copied without it, so the resize drops the terminator.
    folder.resize(GetEnvironmentVariableW(L"QVX_SHOT_FOLDER", folder.data(), size));
    CreateDirectoryW(folder.c_str(), nullptr);
    return platform::win32::GbkFromWide(folder) + "\\" + name + ".png";
}

}  // namespace ui::framework::win32
