#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32.h"

struct IOleObject;
struct IWebBrowser2;

namespace ui::framework::win32 {

class BrowserSite;

// The web page control: the system's WebBrowser control (IWebBrowser2) in a
// child area of a dialog, hosted without ATL. Made, used and destroyed on the
// dialog's thread, which it joins to OLE (single-threaded apartment) while it
// lives. Addresses are GBK.
class WebBrowserHost {
  public:
    // Places the control over `area` (client coordinates of `dialog`);
    // nullptr when the control cannot be made (the caller then shows a link).
    static std::unique_ptr<WebBrowserHost> Create(HWND dialog, const RECT& area);
    // Closes the control and lets it go; harmless when the dialog, and the
    // control's window with it, is already gone.
    ~WebBrowserHost();
    WebBrowserHost(const WebBrowserHost&) = delete;
    WebBrowserHost& operator=(const WebBrowserHost&) = delete;

    // Opens `url`; false when the control refused the address.
    bool Navigate(std::string_view url);
    // The address last asked for.
    const std::string& RequestedUrl() const { return requested_; }
    // The address the control says it shows (empty before it has one).
    std::string LocationUrl() const;
    // The addresses the control announced before going to them, in order.
    std::vector<std::string> NavigationsSeen() const;

    void Show(bool show);
    void Move(const RECT& area);
    // The control's own window (a child of the dialog), or nullptr.
    HWND Window() const;

  private:
    WebBrowserHost();
    bool Embed(HWND dialog, const RECT& area);
    void Listen();

    bool oleInitialized_ = false;
    BrowserSite* site_ = nullptr;
    IOleObject* object_ = nullptr;
    IWebBrowser2* browser_ = nullptr;
    unsigned long eventsCookie_ = 0;
    std::string requested_;
};

}  // namespace ui::framework::win32
