#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "ui/framework/backend.h"
#include "ui/framework/templates.h"
#include "ui/framework/win32/common_controls.h"
#include "ui/framework/win32/dialog_template_builder.h"

namespace ui::framework::win32 {

// A modeless dialog made of a template as the framework makes it, shown and
// painted, destroyed with the object.
class TestDialog {
  public:
    explicit TestDialog(const DialogTemplate& dialogTemplate);
    ~TestDialog();
    TestDialog(const TestDialog&) = delete;
    TestDialog& operator=(const TestDialog&) = delete;

    HWND Window() const { return window_; }

  private:
    CommonControlsScope controls_;
    HWND window_ = nullptr;
    std::vector<HICON> pictures_;
};

// Events of a backend window that nobody takes (no dialog behind it).
class UnheardEvents final : public backend::WindowEvents {
  public:
    void OnCommand(int) override {}
    void OnNotify(const Notification&) override {}
    bool OnKey(Key) override { return false; }
    void OnCloseBox() override {}
    void OnLinkClicked(int) override {}
    void OnPageOpensWindow(const std::string&) override {}
    void OnPainted() override {}
};

// Carries out what waits in this thread's queue.
void PumpMessages();

// Calls `call` once this thread's message loop (a modal one included) takes
// what is queued now: a window shown while it was being made is then filled
// in and on the screen.
void CallFromQueue(std::function<void()> call);

// Where a test saves a screenshot named `name` (GBK, without ".png"): the
// folder scripts/test-windows gives in QVX_SHOT_FOLDER, or nothing without it.
std::string ShotPath(const std::string& name);

}  // namespace ui::framework::win32
