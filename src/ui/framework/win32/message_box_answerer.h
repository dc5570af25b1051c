#pragma once

#include <functional>
#include <vector>

#include "ui/framework/win32/message_box_window.h"

namespace ui::framework::win32 {

// Answers the message boxes this thread shows, the moment each appears, and
// keeps what each one said: a box's text is read in-process (Ctrl+C on a box
// copies nothing under Wine). `choose` gets the box as it appears and returns
// the id of the button to press.
class MessageBoxAnswerer {
  public:
    using Choice = std::function<int(const MessageBoxContent&)>;

    explicit MessageBoxAnswerer(Choice choose);
    ~MessageBoxAnswerer();
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

    const std::vector<MessageBoxContent>& Seen() const { return seen_; }

  private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    void Answer(HWND box);

    Choice choose_;
    std::vector<MessageBoxContent> seen_;
    HHOOK hook_ = nullptr;
    HWND answered_ = nullptr;  // a box is answered once, however often it is activated
    MessageBoxAnswerer* outer_ = nullptr;
};

}  // namespace ui::framework::win32
