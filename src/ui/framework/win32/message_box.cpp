/*
 * Shows a Unicode message box with a GBK caption and text while a CBT hook for this thread is
 * installed. When the box is activated, the hook relabels OK, Cancel, Yes and No with the Chinese
 * texts wherever they differ. The hook lives only around the MessageBoxW call. The result is Ok
 * for a warning, and Yes or No for a question.
 */
#include "ui/framework/win32/message_box.h"

#include "ui/framework/templates.h"
#include "ui/framework/win32/common_controls.h"
#include "ui/framework/win32/message_box_window.h"

namespace ui::framework::win32 {
namespace {

struct ButtonName {
    int id;
    const char* text;  // GBK
};

// The buttons as a Chinese system names them.
constexpr ButtonName kChineseNames[] = {
    {IDOK, "确定"}, {IDCANCEL, "取消"}, {IDYES, "是(&Y)"}, {IDNO, "否(&N)"}};

void NameButtonsInChinese(HWND box) {
    for (const ButtonName& name : kChineseNames) {
        const HWND button = GetDlgItem(box, name.id);
        // A button the box lacks gives a null handle and is skipped, and a label that already
        // matches is left as it is.
        if (button && WindowTextOf(button) != name.text)
            SetWindowTextW(button, platform::win32::WideFromGbk(name.text).c_str());
    }
}

// The box's buttons are renamed the moment it is activated, before the user
// (or a test's hook further down the chain) sees it.
LRESULT CALLBACK RenameHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && IsMessageBox(reinterpret_cast<HWND>(wParam)))
        NameButtonsInChinese(reinterpret_cast<HWND>(wParam));
    // Every notification is passed on, so hooks further down the chain still see the activation.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class RenameHookScope {
  public:
    // The hook covers only this thread, the one whose loop MessageBoxW runs. If installing it
    // fails, the box keeps the system's labels.
    RenameHookScope()
        : hook_(SetWindowsHookExW(WH_CBT, RenameHook, nullptr, GetCurrentThreadId())) {}
    ~RenameHookScope() {
        if (hook_) UnhookWindowsHookEx(hook_);
    }
    RenameHookScope(const RenameHookScope&) = delete;
    RenameHookScope& operator=(const RenameHookScope&) = delete;

  private:
    HHOOK hook_;
};

}  // namespace

support::MessageAnswer ShowMessageBox(HWND owner, std::string_view caption, std::string_view text,
                                      support::MessageKind kind) {
    const bool question = kind == support::MessageKind::Question;
    const UINT type = question ? MB_YESNO | MB_ICONQUESTION : MB_OK | MB_ICONWARNING;
    const CommonControlsScope controls;
    const RenameHookScope rename;
    const int answer = MessageBoxW(owner, platform::win32::WideFromGbk(text).c_str(),
                                   platform::win32::WideFromGbk(caption).c_str(), type);
    if (!question) return support::MessageAnswer::Ok;
    // Any answer to a question other than IDYES counts as No.
    return answer == IDYES ? support::MessageAnswer::Yes : support::MessageAnswer::No;
}

}  // namespace ui::framework::win32
