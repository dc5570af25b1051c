#include <utility>

#include "ui/framework/robot_backend.h"
#include "ui/framework/win32/message_box_window.h"
#include "ui/framework/win32/win32_window.h"

// Real message boxes and choosers met by the robot: each is caught by a
// hook as it is activated and read and answered from a timer, the first
// thing its own modal loop runs once it is on the screen.
namespace ui::framework::backend {
namespace {

// A system dialog of this thread: neither one of the framework's nor a box.
bool IsChooser(HWND window) {
    return win32::HasClass(window, L"#32770") && !win32::IsMessageBox(window) && !WindowOf(window);
}

// Waits for the next window `wanted` accepts, then calls `handle` with it
// from its loop. One at a time.
class NextWindow {
  public:
    using Wanted = bool (*)(HWND);
    using Handler = std::function<void(HWND)>;

    static void Await(Wanted wanted, Handler handle) {
        Cancel();
        self() = NextWindow{wanted, std::move(handle)};
        self().hook_ = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
    }

  private:
    NextWindow() = default;
    NextWindow(Wanted wanted, Handler handle) : wanted_(wanted), handle_(std::move(handle)) {}

    static NextWindow& self() {
        static NextWindow next;
        return next;
    }
    static void Cancel() {
        if (self().hook_) UnhookWindowsHookEx(self().hook_);
        self() = NextWindow{};
    }

    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        const auto window = reinterpret_cast<HWND>(wParam);
        NextWindow& next = self();
        if (code == HCBT_ACTIVATE && !next.found_ && next.wanted_ && next.wanted_(window)) {
            next.found_ = window;
            SetTimer(nullptr, 0, 10, Later);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static void CALLBACK Later(HWND, UINT, UINT_PTR timer, DWORD) {
        KillTimer(nullptr, timer);
        const HWND window = self().found_;
        Handler handle = std::move(self().handle_);
        Cancel();
        if (window && IsWindow(window) && handle) handle(window);
    }

    Wanted wanted_ = nullptr;
    Handler handle_;
    HHOOK hook_ = nullptr;
    HWND found_ = nullptr;
};

int ButtonFor(support::MessageAnswer answer) {
    switch (answer) {
        case support::MessageAnswer::Yes:
            return IDYES;
        case support::MessageAnswer::No:
            return IDNO;
        case support::MessageAnswer::Ok:
            break;
    }
    return IDOK;
}

std::string IconOf(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        if (!icon) continue;
        if (icon == LoadIconW(nullptr, MAKEINTRESOURCEW(32515))) return "warning";   // IDI_WARNING
        if (icon == LoadIconW(nullptr, MAKEINTRESOURCEW(32514))) return "question";  // IDI_QUESTION
    }
    return "other";
}

// What the caption needs in a title bar: its text in the caption font, the
// icon and the close box.
int CaptionWidth(HWND box) {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    const HDC dc = GetDC(box);
    const HGDIOBJ old = SelectObject(dc, font);
    wchar_t caption[256] = L"";
    const int length = GetWindowTextW(box, caption, 256);
    SIZE size = {};
    GetTextExtentPoint32W(dc, caption, length, &size);
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    DeleteObject(font);
    return size.cx + 4 * metrics.iCaptionWidth + 2 * GetSystemMetrics(SM_CXFIXEDFRAME);
}

SeenMessageBox ReadAndAnswer(HWND box, support::MessageAnswer answer) {
    const win32::MessageBoxContent content = win32::ReadMessageBox(box);
    SeenMessageBox seen;
    seen.found = true;
    seen.icon = IconOf(box);
    seen.caption = content.caption;
    RECT area = {};
    GetWindowRect(box, &area);
    seen.width = area.right - area.left;
    seen.captionWidth = CaptionWidth(box);
    const int wanted = ButtonFor(answer);
    for (const win32::MessageBoxButton& button : content.buttons) {
        seen.buttons.push_back(button.text);
        if (button.id == wanted) seen.answered = true;
    }
    const int press = seen.answered ? wanted : IDCANCEL;
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(press, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, press)));
    return seen;
}

void CollectTexts(HWND window, std::vector<std::string>& texts) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        if (win32::HasClass(child, L"Button") || win32::HasClass(child, L"Static")) {
            std::string text = TextOf(child);
            if (!text.empty()) texts.push_back(std::move(text));
        }
        CollectTexts(child, texts);
    }
}

// The chooser's texts once it shows them: a chooser may appear before its
// controls do (the folder chooser fills itself in after it is shown), so
// its messages are let through meanwhile, for up to a few seconds.
std::vector<std::string> ShownTexts(HWND chooser) {
    constexpr DWORD kLongestWaitMs = 5000;
    const DWORD start = GetTickCount();
    for (;;) {
        std::vector<std::string> texts;
        CollectTexts(chooser, texts);
        if (!texts.empty() || !IsWindow(chooser) || GetTickCount() - start > kLongestWaitMs)
            return texts;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(20);
    }
}

}  // namespace

void AnswerNextMessageBox(support::MessageAnswer answer,
                          std::function<void(const SeenMessageBox&)> seen) {
    NextWindow::Await(win32::IsMessageBox, [answer, seen = std::move(seen)](HWND box) {
        seen(ReadAndAnswer(box, answer));
    });
}

void CancelNextChooser(std::function<void(const std::optional<std::vector<std::string>>&)> seen) {
    NextWindow::Await(IsChooser, [seen = std::move(seen)](HWND chooser) {
        seen(ShownTexts(chooser));
        PostMessageW(chooser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
}

}  // namespace ui::framework::backend
