/*
 * Embeds the system's web browser control in a dialog through OLE in-place activation.
 * `WebBrowserHost::Create` starts OLE, creates the control, makes a `BrowserSite` its client site,
 * activates it inside the dialog's area, obtains `IWebBrowser2` and subscribes the site to
 * `DWebBrowserEvents2`. The site records the addresses announced before each navigation and hands
 * new-window addresses to the `OpenElsewhere` callback. The host then navigates, reads those
 * addresses back, shows, moves and forwards keys. Its destructor undoes these steps in reverse
 * order.
 */
#include "ui/framework/win32/web_browser.h"

#include <exdisp.h>
#include <exdispid.h>
#include <mshtmhst.h>
#include <ole2.h>

#include "ui/framework/win32/page_engine.h"

namespace ui::framework::win32 {

// What the control asks of its container: one object is its client site,
// in-place site and in-place frame (the dialog is all three), the page's UI
// handler, and the sink of its DWebBrowserEvents2, which keeps the addresses
// BeforeNavigate2 announces and turns NewWindow3 into the system's browser.
class BrowserSite final : public IOleClientSite,
                          public IOleInPlaceSite,
                          public IOleInPlaceFrame,
                          public IDocHostUIHandler,
                          public IDispatch {
  public:
    // Starts with one reference, held by whoever creates it; here that is `WebBrowserHost::Embed`.
    BrowserSite(HWND dialog, const RECT& area, WebBrowserHost::OpenElsewhere openElsewhere)
        : dialog_(dialog), area_(area), openElsewhere_(std::move(openElsewhere)) {}

    void SetArea(const RECT& area) { area_ = area; }
    const std::vector<std::string>& Navigations() const { return navigations_; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        // Each interface pointer is cast to its own base so the caller gets the matching vtable.
        // `IOleWindow` maps to the site and `IOleInPlaceUIWindow` to the frame; both return the
        // dialog from `GetWindow`.
        if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
            *out = static_cast<IOleClientSite*>(this);
        } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
            *out = static_cast<IOleInPlaceSite*>(this);
        } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
            *out = static_cast<IOleInPlaceFrame*>(this);
        } else if (iid == IID_IDocHostUIHandler) {
            *out = static_cast<IDocHostUIHandler*>(this);
        } else if (iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
            *out = static_cast<IDispatch*>(this);
        } else {
            *out = nullptr;
            // The out pointer is set to null on failure, as COM requires.
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --references_;
        // The object deletes itself when its last reference goes. Its destructor is private, so
        // `Release` is the only way to end it.
        if (left == 0) delete this;
        return left;
    }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP GetContainer(IOleContainer** container) override {
        *container = nullptr;
        // There is no container object; the control works without one.
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow, of the site and the frame alike
    STDMETHODIMP GetWindow(HWND* window) override {
        *window = dialog_;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    // The frame is handed out with a reference added, which the caller releases. There is no
    // separate document window, and both the position and the clip are the current area.
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                  RECT* position, RECT* clip, OLEINPLACEFRAMEINFO* info) override {
        *frame = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
        *document = nullptr;
        *position = area_;
        *clip = area_;
        info->fMDIApp = FALSE;
        info->hwndFrame = dialog_;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(const RECT*) override { return S_OK; }

    // IOleInPlaceUIWindow, IOleInPlaceFrame: no tools, menus or status bar
    STDMETHODIMP GetBorder(RECT*) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP InsertMenus(HMENU, OLEMENUGROUPWIDTHS*) override { return S_OK; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return S_OK; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }  // of the UI handler too
    STDMETHODIMP TranslateAccelerator(MSG*, WORD) override { return S_FALSE; }

    // IDocHostUIHandler: the page is told the DPI and drawn without a 3-D
    // border; the rest is the control's own (S_FALSE: its default), its
    // context menu included.
    STDMETHODIMP ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_FALSE; }
    STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* info) override {
        if (!info) return E_POINTER;
        // Gives the page the DPI-aware and no-3-D-border flags of `kPageFlags`, with default
        // double-click handling.
        info->dwFlags = kPageFlags;
        info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
        return S_OK;
    }
    STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                        IOleInPlaceUIWindow*) override {
        return S_FALSE;
    }
    STDMETHODIMP HideUI() override { return S_OK; }
    STDMETHODIMP UpdateUI() override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_FALSE; }
    STDMETHODIMP GetOptionKeyPath(LPOLESTR* key, DWORD) override {
        if (key) *key = nullptr;
        return S_FALSE;
    }
    STDMETHODIMP GetDropTarget(IDropTarget*, IDropTarget** target) override {
        if (target) *target = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetExternal(IDispatch** external) override {
        if (external) *external = nullptr;
        return S_FALSE;
    }
    STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) override {
        if (translated) *translated = nullptr;
        return S_FALSE;
    }
    STDMETHODIMP FilterDataObject(IDataObject*, IDataObject** filtered) override {
        if (filtered) *filtered = nullptr;
        return S_FALSE;
    }

    // IDispatch: the events of DWebBrowserEvents2. The control asks the
    // site's IDispatch for ambient properties too: none is set, so it keeps
    // its defaults.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                        UINT*) override {
        // Without arguments no event can be read, so the call is refused as unknown.
        if (!parameters) return DISP_E_MEMBERNOTFOUND;
        if (id == DISPID_BEFORENAVIGATE2) {
            // Each address is recorded before the control navigates. `S_OK` leaves the event's
            // Cancel argument untouched, so the navigation goes ahead.
            navigations_.push_back(platform::win32::GbkFromWide(UrlArgument(*parameters)));
            return S_OK;
        }
        if (id == DISPID_NEWWINDOW3) return OnNewWindow(*parameters);
        return DISP_E_MEMBERNOTFOUND;
    }

    // The DPI-aware flag lets the page scale itself; the other flag removes the control's sunken
    // border.
    static constexpr DWORD kPageFlags = DOCHOSTUIFLAG_DPI_AWARE | DOCHOSTUIFLAG_NO3DBORDER;

  private:
    // Private so that only `Release` can destroy the object.
    ~BrowserSite() = default;

    // NewWindow3(ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl): the bare
    // browser window the page asks for is cancelled, its address opened in
    // the system's browser.
    HRESULT OnNewWindow(const DISPPARAMS& parameters) {
        // The arguments arrive in reverse order: `rgvarg[3]` is Cancel, the second parameter, and
        // `rgvarg[0]` is bstrUrl, the last.
        constexpr UINT kArguments = 5;
        if (parameters.cArgs != kArguments) return E_INVALIDARG;
        const VARIANT& cancel = parameters.rgvarg[3];
        const VARIANT& url = parameters.rgvarg[0];
        // Cancel must be a by-reference boolean for the new window to be refused.
        if (cancel.vt != (VT_BOOL | VT_BYREF) || !cancel.pboolVal) return E_INVALIDARG;
        *cancel.pboolVal = VARIANT_TRUE;
        // The new window is cancelled even when the address is missing or no callback was given;
        // the address is simply dropped then.
        if (url.vt == VT_BSTR && url.bstrVal && openElsewhere_)
            openElsewhere_(platform::win32::GbkFromWide(
                std::wstring_view(url.bstrVal, SysStringLen(url.bstrVal))));
        return S_OK;
    }

    // The address an event gives as its second argument (the arguments come
    // last first), by value or by reference.
    static std::wstring UrlArgument(const DISPPARAMS& parameters) {
        // For BeforeNavigate2, whose seven parameters start with pDisp and URL, `cArgs` is 7, so
        // the URL is at `rgvarg[5]`.
        if (parameters.cArgs < 2) return {};
        const VARIANT* url = &parameters.rgvarg[parameters.cArgs - 2];
        // One level of by-reference VARIANT is unwrapped.
        if (url->vt == (VT_VARIANT | VT_BYREF) && url->pvarVal) url = url->pvarVal;
        if (url->vt != VT_BSTR || !url->bstrVal) return {};
        return std::wstring(url->bstrVal, SysStringLen(url->bstrVal));
    }

    ULONG references_ = 1;
    HWND dialog_;
    RECT area_;
    // May be empty, in which case new-window addresses are dropped.
    WebBrowserHost::OpenElsewhere openElsewhere_;
    std::vector<std::string> navigations_;
};

namespace {

// Another interface of `object`, which the caller releases; nullptr when it
// has none.
template <typename Interface>
Interface* Query(IUnknown* object, REFIID iid) {
    void* out = nullptr;
    // A failed query gives nullptr instead of whatever the out value held.
    return SUCCEEDED(object->QueryInterface(iid, &out)) ? static_cast<Interface*>(out) : nullptr;
}

// The connection point of the control's DWebBrowserEvents2, or nullptr.
IConnectionPoint* EventsPoint(IWebBrowser2* browser) {
    auto* container = Query<IConnectionPointContainer>(browser, IID_IConnectionPointContainer);
    if (!container) return nullptr;
    IConnectionPoint* point = nullptr;
    // `point` is reset on failure, so callers only need to check for null.
    if (FAILED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &point))) point = nullptr;
    container->Release();
    return point;
}

}  // namespace

WebBrowserHost::WebBrowserHost() = default;

// The engine is chosen by the system when the program's first page loads.
void UseCurrentPageEngineOnce() {
    // A function-local static is initialised once, even across threads, so the engine is chosen
    // only on the first call.
    static const bool done = [] {
        UseCurrentPageEngine(RunningProgramName());
        return true;
    }();
    (void)done;
}

// Returns null when OLE will not start or embedding fails. The partly built host is then
// destroyed, and its destructor releases whatever was acquired.
std::unique_ptr<WebBrowserHost> WebBrowserHost::Create(HWND dialog, const RECT& area,
                                                       OpenElsewhere openElsewhere) {
    UseCurrentPageEngineOnce();
    std::unique_ptr<WebBrowserHost> host(new WebBrowserHost);
    // In-place objects need OLE, not only COM, on their thread.
    host->oleInitialized_ = SUCCEEDED(OleInitialize(nullptr));
    // `Embed` is reached only after OLE has started.
    if (!host->oleInitialized_ || !host->Embed(dialog, area, std::move(openElsewhere)))
        return nullptr;
    // A failed subscription is not fatal: the page still works, but no navigations are recorded
    // and new windows are not redirected.
    host->Listen();
    // Script errors of a page stay the page's: no box of their own.
    host->browser_->put_Silent(VARIANT_TRUE);
    if (const HWND window = host->Window())  // reached by Tab like the dialog's controls
        SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) | WS_TABSTOP);
    return host;
}

bool WebBrowserHost::Embed(HWND dialog, const RECT& area, OpenElsewhere openElsewhere) {
    // On failure `object_` is reset to null, so the destructor skips it.
    if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(&object_)))) {
        object_ = nullptr;
        return false;
    }
    site_ = new BrowserSite(dialog, area, std::move(openElsewhere));
    RECT position = area;
    // The steps run in order and stop at the first failure; `browser_` is assigned only once the
    // site is set and in-place activation has succeeded.
    return SUCCEEDED(object_->SetClientSite(site_)) &&
           SUCCEEDED(
               object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, dialog, &position)) &&
           (browser_ = Query<IWebBrowser2>(object_, IID_IWebBrowser2)) != nullptr;
}

void WebBrowserHost::Listen() {
    // Uses `browser_`, so this runs only after a successful `Embed`.
    IConnectionPoint* point = EventsPoint(browser_);
    if (!point) return;
    DWORD cookie = 0;
    // The cookie stays 0 when the subscription fails, and the destructor takes 0 to mean there is
    // nothing to unsubscribe.
    if (SUCCEEDED(point->Advise(static_cast<IDispatch*>(site_), &cookie))) eventsCookie_ = cookie;
    point->Release();
}

// Teardown runs in reverse order of setup: unsubscribe events while the browser is still held,
// release it, close and detach the object, drop the host's site reference, then stop OLE.
WebBrowserHost::~WebBrowserHost() {
    if (browser_) {
        if (eventsCookie_ != 0) {
            if (IConnectionPoint* point = EventsPoint(browser_)) {
                point->Unadvise(eventsCookie_);
                point->Release();
            }
        }
        browser_->Release();
    }
    if (object_) {
        // The object is closed before its site is removed, so the site is still there while it
        // shuts down.
        object_->Close(OLECLOSE_NOSAVE);
        object_->SetClientSite(nullptr);
        object_->Release();
    }
    if (site_) site_->Release();
    // Balances only an `OleInitialize` that succeeded.
    if (oleInitialized_) OleUninitialize();
}

bool WebBrowserHost::Navigate(std::string_view url) {
    // The requested address is stored before navigating, whether or not navigation succeeds.
    requested_ = std::string(url);
    VARIANT address;
    VariantInit(&address);
    address.vt = VT_BSTR;
    // The BSTR belongs to `address` and is freed by `VariantClear`; the other arguments are empty
    // VARIANTs.
    address.bstrVal = SysAllocString(platform::win32::WideFromGbk(url).c_str());
    VARIANT none;
    VariantInit(&none);
    const HRESULT result = browser_->Navigate2(&address, &none, &none, &none, &none);
    VariantClear(&address);
    return SUCCEEDED(result);
}

std::string WebBrowserHost::LocationUrl() const {
    BSTR location = nullptr;
    // A failed call or a null location gives an empty string; the BSTR is freed after conversion.
    if (FAILED(browser_->get_LocationURL(&location)) || !location) return {};
    std::string url =
        platform::win32::GbkFromWide(std::wstring_view(location, SysStringLen(location)));
    SysFreeString(location);
    return url;
}

// Returns a copy, so later navigations do not change a list already returned.
std::vector<std::string> WebBrowserHost::NavigationsSeen() const { return site_->Navigations(); }

bool WebBrowserHost::IsSilent() const {
    VARIANT_BOOL silent = VARIANT_FALSE;
    // A failed query counts as not silent.
    return SUCCEEDED(browser_->get_Silent(&silent)) && silent == VARIANT_TRUE;
}

// Asks the in-place object for its window each time rather than keeping the handle.
HWND WebBrowserHost::Window() const {
    auto* inPlace = Query<IOleInPlaceObject>(object_, IID_IOleInPlaceObject);
    if (!inPlace) return nullptr;
    HWND window = nullptr;
    if (FAILED(inPlace->GetWindow(&window))) window = nullptr;
    inPlace->Release();
    // The control's window goes with the dialog; the control still names it.
    return IsWindow(window) ? window : nullptr;
}

bool WebBrowserHost::Holds(HWND window) const {
    const HWND own = Window();
    // True for the control's own window or any of its descendants; a null on either side gives
    // false.
    return own && window && (window == own || IsChild(own, window));
}

bool WebBrowserHost::TranslateKey(MSG& message) {
    auto* active = Query<IOleInPlaceActiveObject>(browser_, IID_IOleInPlaceActiveObject);
    if (!active) return false;
    // Only `S_OK` means the control consumed the key; anything else leaves the message to the
    // dialog.
    const bool taken = active->TranslateAccelerator(&message) == S_OK;
    active->Release();
    return taken;
}

IUnknown* WebBrowserHost::Site() const {
    // The returned pointer carries its own reference, which the caller must release.
    site_->AddRef();
    return static_cast<IOleClientSite*>(site_);
}

void WebBrowserHost::Show(bool show) {
    // Does nothing when the control has no live window.
    if (const HWND window = Window()) ShowWindow(window, show ? SW_SHOW : SW_HIDE);
}

void WebBrowserHost::Move(const RECT& area) {
    // The site's area is updated first, so later `GetWindowContext` calls report the new place.
    // The object's position and clip are both set to that area.
    site_->SetArea(area);
    auto* inPlace = Query<IOleInPlaceObject>(object_, IID_IOleInPlaceObject);
    if (!inPlace) return;
    inPlace->SetObjectRects(&area, &area);
    inPlace->Release();
}

}  // namespace ui::framework::win32
