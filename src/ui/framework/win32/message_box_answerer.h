#pragma once

#include <functional>
#include <vector>

#include "ui/framework/win32/message_box_window.h"

namespace ui::framework::win32 {

// Answers the message boxes this thread shows once each is on the screen, and
// keeps what each one said: a box's text is read in-process (Ctrl+C on a box
// copies nothing under Wine). `choose` gets the open box and what it says,
// and returns the id of the button to press.
class MessageBoxAnswerer {
  public:
    using Choice = std::function<int(HWND box, const MessageBoxContent&)>;

    explicit MessageBoxAnswerer(Choice choose);
    ~MessageBoxAnswerer();
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

    const std::vector<MessageBoxContent>& Seen() const { return seen_; }

    // Reads `box`, chooses and presses; called from this thread's queue.
    void Answer(HWND box);

  private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);

    Choice choose_;
    std::vector<MessageBoxContent> seen_;
    HWND later_ = nullptr;
    HHOOK hook_ = nullptr;
    HWND activated_ = nullptr;  // a box is answered once, however often it is activated
    MessageBoxAnswerer* outer_ = nullptr;
};

}  // namespace ui::framework::win32
