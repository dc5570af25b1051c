#pragma once

// Internal to the Win32 backend: a dialog window and its controls as HWNDs.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui/framework/backend.h"

#include "platform/win32.h"

namespace ui::framework::win32 {
class WebBrowserHost;
}

namespace ui::framework::backend {

// A web page shown as a link to its address, which the link opens.
struct FallbackLink {
    HWND link = nullptr;
    std::string url;
};

struct Window {
    Window(const DialogTemplate& dialogTemplate, WindowEvents& events);
    ~Window();

    DialogTemplate dialogTemplate;
    WindowEvents& events;
    HWND hwnd = nullptr;
    std::vector<HWND> controlsInOrder;     // one per template control
    int focusId = 0;                       // the focus control while the window has no focus
    std::set<int> caretsToScroll;          // edits to scroll to their caret once shown
    std::map<int, std::string> linkTexts;  // what each link shows
    std::map<int, std::string> tooltips;
    HWND tooltipWindow = nullptr;
    std::map<int, std::unique_ptr<win32::WebBrowserHost>> browsers;
    std::map<int, FallbackLink> fallbackLinks;  // web pages the system cannot show
    int dpi = 96;                 // what the pixel sizes below the dialog manager's are for
    std::vector<HICON> pictures;  // the icons the pictures show, made for `dpi`

    HWND Control(int id) const;
    // The template control that `child` (or a window inside it, as a combo's
    // edit field) is; nullptr for none.
    const ControlTemplate* TemplateOf(int id) const;
    int IdOf(HWND child) const;
    void Notify(int id, ::ui::framework::Notify code, int item = -1, POINT screen = {});
};

// The framework's window whose HWND is `hwnd` or holds it; nullptr for none.
Window* WindowOf(HWND hwnd);

// Handles one message as every loop of the backend does: Enter and Escape go
// to the dialog first, then the dialog manager's keyboard rules.
void HandleMessage(MSG& message);

// Texts of any window, GBK.
std::string TextOf(HWND hwnd);
void SetTextOf(HWND hwnd, std::string_view text);

// Positions in an edit: GBK byte offsets and UTF-16 positions.
int Utf16PositionOfByte(std::string_view gbk, int byteOffset);
int ByteOfUtf16Position(std::wstring_view wide, int position);

// Moves the focus to the control (remembered while the window is hidden).
void ApplyFocus(Window& window);
// What waits for the window to be on the screen: the focus, carets to scroll.
void ApplyWhenShown(Window& window);

}  // namespace ui::framework::backend
