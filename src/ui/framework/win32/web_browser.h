#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32.h"

struct IOleObject;
struct IWebBrowser2;
struct IUnknown;

namespace ui::framework::win32 {

class BrowserSite;

// The web page control: the system's WebBrowser control (IWebBrowser2) in a
// child area of a dialog, hosted without ATL. Made, used and destroyed on the
// dialog's thread, which it joins to OLE (single-threaded apartment) while it
// lives. Addresses are GBK.
//
// As the host of the page it renders with the system's current engine (see
// page_engine.h), tells the page the DPI and asks for no 3-D border (keeping
// the system's context menu), takes no script error boxes (Silent), sends a
// new window a page asks for (target=_blank) to the system's browser
// instead, and gets the keys of the page while the page has the focus
// (TranslateKey).
class WebBrowserHost {
  public:
    // Where an address a page wants in a new window goes (GBK).
    using OpenElsewhere = std::function<void(const std::string& url)>;

    // Places the control over `area` (client coordinates of `dialog`);
    // nullptr when the control cannot be made (the caller then shows a link).
    static std::unique_ptr<WebBrowserHost> Create(HWND dialog, const RECT& area,
                                                  OpenElsewhere openElsewhere = {});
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
    // Whether the control keeps a page's script errors to itself.
    bool IsSilent() const;

    void Show(bool show);
    void Move(const RECT& area);
    // The control's own window (a child of the dialog), or nullptr.
    HWND Window() const;
    // Whether `window` is the control's window or one inside it.
    bool Holds(HWND window) const;
    // Offers a key message for a window inside the page to the page first
    // (Tab between its links, Ctrl+C, arrows); true when the page took it.
    bool TranslateKey(MSG& message);
    // The control's client site, as the control itself asks it (for
    // IDocHostUIHandler and the events of DWebBrowserEvents2); the caller
    // releases it.
    IUnknown* Site() const;

  private:
    WebBrowserHost();
    bool Embed(HWND dialog, const RECT& area, OpenElsewhere openElsewhere);
    void Listen();

    bool oleInitialized_ = false;
    BrowserSite* site_ = nullptr;
    IOleObject* object_ = nullptr;
    IWebBrowser2* browser_ = nullptr;
    unsigned long eventsCookie_ = 0;
    std::string requested_;
};

}  // namespace ui::framework::win32
