#include "ui/framework/win32/message_box_answerer.h"

#include <utility>

namespace ui::framework::win32 {
namespace {

// The answerer of this thread that its hook serves.
thread_local MessageBoxAnswerer* current = nullptr;

constexpr UINT kAnswer = WM_APP;
constexpr const wchar_t* kLaterClass = L"qvxMessageBoxAnswerer";

LRESULT CALLBACK LaterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kAnswer && current) current->Answer(reinterpret_cast<HWND>(lParam));
    return DefWindowProcW(window, message, wParam, lParam);
}

// A message-only window whose queue the answers wait in.
HWND CreateLaterWindow() {
    static const bool registered = [] {
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = LaterProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kLaterClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered) return nullptr;
    return CreateWindowExW(0, kLaterClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

MessageBoxAnswerer::MessageBoxAnswerer(Choice choose)
    : choose_(std::move(choose)), later_(CreateLaterWindow()) {
    outer_ = current;
    current = this;
    hook_ = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
}

MessageBoxAnswerer::~MessageBoxAnswerer() {
    if (hook_) UnhookWindowsHookEx(hook_);
    if (later_) DestroyWindow(later_);
    current = outer_;
}

// A box is activated as it is shown; it is answered once the loop it runs
// takes the next message, when it is on the screen.
LRESULT CALLBACK MessageBoxAnswerer::Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && current && window != current->activated_ && IsMessageBox(window)) {
        current->activated_ = window;
        PostMessageW(current->later_, kAnswer, 0, reinterpret_cast<LPARAM>(window));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The press is posted: the box takes it from its own message loop.
void MessageBoxAnswerer::Answer(HWND box) {
    seen_.push_back(ReadMessageBox(box));
    const int id = choose_(box, seen_.back());
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

}  // namespace ui::framework::win32
