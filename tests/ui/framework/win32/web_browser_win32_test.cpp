// The WebBrowser control in a real dialog, pointed at the demo catalogue's
// information pages.
//
// Our Wine prefix has no HTML engine (mshtml is disabled), so the control
// stays white and is observed by its navigation. What Wine 8 does there:
// the control is created and in-place activated; BeforeNavigate2 fires for
// every address (for the first one inside Navigate2 itself, for later ones
// from the message queue) and LocationURL follows it; the control fetches the
// page from the server, then reports NavigateError, as it cannot show it (no
// NavigateComplete2 or DocumentComplete ever comes). So the tests wait, within
// a bound, for BeforeNavigate2 and the server's request, and assert those,
// the address asked for and LocationURL.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <optional>

#include "catalog/demo_catalog.h"
#include "test_dialog.h"
#include "ui/framework/win32/page_engine.h"
#include "ui/framework/win32/screenshot.h"
#include "ui/framework/win32/web_browser.h"
#include "ui/framework/win32/win32_window.h"
#include "ui/templates/resource_ids.h"
#include "ui/templates/window_templates.h"

#include <exdisp.h>
#include <exdispid.h>
#include <mshtmhst.h>

namespace ui::framework::win32 {
namespace {

using Addresses = std::vector<std::string>;

// Where the exhibition dialog's template puts its web page, in client
// coordinates.
RECT PageArea(HWND dialog) {
    RECT area = {};
    GetWindowRect(GetDlgItem(dialog, IDC_EXPLORER), &area);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
    return area;
}

// Handles this thread's messages until `done` holds, for ten seconds at most
// (a bound, so that a navigation that never comes fails the test).
bool PumpUntil(const std::function<bool()>& done) {
    const ULONGLONG end = GetTickCount64() + 10000;
    while (!done()) {
        if (GetTickCount64() >= end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        PumpMessages();
    }
    return true;
}

std::vector<long> Corners(const RECT& area) {
    return {area.left, area.top, area.right, area.bottom};
}

class WebBrowser : public testing::Test {
  protected:
    // The information page of `query` ("qun_id=7").
    std::string Page(const std::string& query) const {
        return server_.baseUrl() + "/api/exhibition.php?" + query;
    }

    bool ServerWasAskedFor(const std::string& query) const {
        const auto requests = server_.Requests();
        return std::any_of(requests.begin(), requests.end(), [&](const auto& request) {
            return request.method == "GET" && request.target == "/api/exhibition.php?" + query;
        });
    }

    // Opens `query`'s page and waits until the control has announced it and
    // fetched it.
    void Open(WebBrowserHost& host, const std::string& query) const {
        const std::size_t before = host.NavigationsSeen().size();
        EXPECT_TRUE(host.Navigate(Page(query)));
        EXPECT_TRUE(PumpUntil([&] {
            return host.NavigationsSeen().size() > before && ServerWasAskedFor(query);
        })) << query;
    }

    catalogtest::DemoCatalog server_;
};

TEST_F(WebBrowser, OpensThePageAskedFor) {
    TestDialog dialog(ExhibitionTemplate());
    ASSERT_NE(dialog.Window(), nullptr);
    const auto host = WebBrowserHost::Create(dialog.Window(), PageArea(dialog.Window()));
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->RequestedUrl(), "");

    Open(*host, "qun_id=7");
    EXPECT_EQ(host->RequestedUrl(), Page("qun_id=7"));
    EXPECT_EQ(host->NavigationsSeen(), Addresses{Page("qun_id=7")});
    EXPECT_EQ(host->LocationUrl(), Page("qun_id=7"));
    if (const std::string shot = ShotPath("web_page"); !shot.empty()) {
        EXPECT_TRUE(SaveScreenshot(dialog.Window(), shot));
    }
}

TEST_F(WebBrowser, FollowsEachLaterAddressInOrder) {
    TestDialog dialog(ExhibitionTemplate());
    const auto host = WebBrowserHost::Create(dialog.Window(), PageArea(dialog.Window()));
    ASSERT_NE(host, nullptr);
    Open(*host, "qun_id=7");
    Open(*host, "plugin_id=3");
    Open(*host, "qun_id=7");
    EXPECT_EQ(host->RequestedUrl(), Page("qun_id=7"));
    EXPECT_EQ(host->NavigationsSeen(),
              (Addresses{Page("qun_id=7"), Page("plugin_id=3"), Page("qun_id=7")}));
    EXPECT_EQ(host->LocationUrl(), Page("qun_id=7"));
}

// Addresses are GBK in the program and UTF-16 in the control, both ways.
TEST_F(WebBrowser, KeepsChineseInTheAddress) {
    TestDialog dialog(ExhibitionTemplate());
    const auto host = WebBrowserHost::Create(dialog.Window(), PageArea(dialog.Window()));
    ASSERT_NE(host, nullptr);
    const std::string address = Page("qun_id=7&name=插件誠");
    EXPECT_TRUE(host->Navigate(address));
    ASSERT_TRUE(PumpUntil([&] { return !host->NavigationsSeen().empty(); }));
    EXPECT_EQ(host->RequestedUrl(), address);
    EXPECT_EQ(host->NavigationsSeen(), Addresses{address});
    EXPECT_EQ(host->LocationUrl(), address);
}

TEST_F(WebBrowser, IsAChildOfTheDialogThatMovesAndHides) {
    TestDialog dialog(ExhibitionTemplate());
    const RECT page = PageArea(dialog.Window());
    const auto host = WebBrowserHost::Create(dialog.Window(), page);
    ASSERT_NE(host, nullptr);
    const HWND control = host->Window();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(GetParent(control), dialog.Window());
    const auto where = [&] {
        RECT area = {};
        GetWindowRect(control, &area);
        MapWindowPoints(nullptr, dialog.Window(), reinterpret_cast<POINT*>(&area), 2);
        return area;
    };
    EXPECT_EQ(Corners(where()), Corners(page));
    EXPECT_TRUE(IsWindowVisible(control));

    const RECT smaller = {20, 30, 220, 130};
    host->Move(smaller);
    EXPECT_EQ(Corners(where()), Corners(smaller));
    host->Show(false);
    EXPECT_FALSE(IsWindowVisible(control));
    host->Show(true);
    EXPECT_TRUE(IsWindowVisible(control));
}

// The dialog may go first, while a page is on its way: the control's window
// goes with it, the host still answers and closes the control without harm.
TEST_F(WebBrowser, OutlivesItsDialog) {
    std::unique_ptr<WebBrowserHost> host;
    HWND control = nullptr;
    {
        TestDialog dialog(ExhibitionTemplate());
        host = WebBrowserHost::Create(dialog.Window(), PageArea(dialog.Window()));
        ASSERT_NE(host, nullptr);
        control = host->Window();
        EXPECT_TRUE(host->Navigate(Page("qun_id=7")));
        EXPECT_TRUE(host->Navigate(Page("plugin_id=3")));
    }
    EXPECT_FALSE(IsWindow(control));
    EXPECT_EQ(host->Window(), nullptr);
    PumpMessages();
    EXPECT_EQ(host->RequestedUrl(), Page("plugin_id=3"));
    host->Navigate(Page("qun_id=8"));
    host->Move(RECT{0, 0, 10, 10});
    host->Show(false);
    PumpMessages();
    host.reset();
    PumpMessages();
}

// Closed while a page is on its way, the control asks nothing more of the
// host, which is gone.
TEST_F(WebBrowser, ClosesWhileAPageLoads) {
    TestDialog dialog(ExhibitionTemplate());
    auto host = WebBrowserHost::Create(dialog.Window(), PageArea(dialog.Window()));
    ASSERT_NE(host, nullptr);
    Open(*host, "qun_id=7");
    EXPECT_TRUE(host->Navigate(Page("plugin_id=3")));
    host.reset();
    // What the control's download thread may still send this thread.
    PumpMessages();
    Sleep(200);
    PumpMessages();
}

}  // namespace
}  // namespace ui::framework::win32

namespace ui::framework::win32 {
namespace {

// The per-user emulation values of the WebBrowser control.
constexpr const wchar_t* kEmulationKey =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";

std::optional<DWORD> EmulationOf(const std::wstring& program) {
    DWORD value = 0, size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, kEmulationKey, program.c_str(), RRF_RT_REG_DWORD, nullptr,
                     &value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

void SetEmulation(const std::wstring& program, std::optional<DWORD> value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kEmulationKey, 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (value) {
        RegSetValueExW(key, program.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*value),
                       sizeof *value);
    } else {
        RegDeleteValueW(key, program.c_str());
    }
    RegCloseKey(key);
}

// Pages render in the current engine: the program gets IE11's edge mode
// unless someone (an administrator) chose a mode for it.
TEST(PageEngine, IsSetOnlyWhereNoValueIsThere) {
    const std::wstring program = L"qvx-engine-test.exe";
    SetEmulation(program, std::nullopt);
    EXPECT_EQ(UseCurrentPageEngine(program), PageEngineSetting::Set);
    EXPECT_EQ(EmulationOf(program), std::optional<DWORD>(11001));
    SetEmulation(program, 8000);
    EXPECT_EQ(UseCurrentPageEngine(program), PageEngineSetting::Kept);
    EXPECT_EQ(EmulationOf(program), std::optional<DWORD>(8000));
    SetEmulation(program, std::nullopt);
}

// Made, the control has left the running program its engine.
TEST_F(WebBrowser, RunsTheProgramInTheCurrentEngineQuietly) {
    TestDialog dialog(ExhibitionTemplate());
    const auto host = WebBrowserHost::Create(dialog.Window(), PageArea(dialog.Window()));
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(EmulationOf(RunningProgramName()).has_value());
    EXPECT_TRUE(host->IsSilent());
}

TEST_F(WebBrowser, TellsThePageTheDpiAndNoBorder) {
    TestDialog dialog(ExhibitionTemplate());
    const auto host = WebBrowserHost::Create(dialog.Window(), PageArea(dialog.Window()));
    ASSERT_NE(host, nullptr);
    IUnknown* site = host->Site();
    IDocHostUIHandler* handler = nullptr;
    ASSERT_EQ(site->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(&handler)),
              S_OK);
    DOCHOSTUIINFO info = {};
    info.cbSize = sizeof info;
    EXPECT_EQ(handler->GetHostInfo(&info), S_OK);
    EXPECT_EQ(info.dwFlags & DOCHOSTUIFLAG_DPI_AWARE, DWORD(DOCHOSTUIFLAG_DPI_AWARE));
    EXPECT_EQ(info.dwFlags & DOCHOSTUIFLAG_NO3DBORDER, DWORD(DOCHOSTUIFLAG_NO3DBORDER));
    // The system's context menu stays.
    POINT at = {10, 10};
    EXPECT_EQ(handler->ShowContextMenu(0, &at, nullptr, nullptr), S_FALSE);
    handler->Release();
    site->Release();
}

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int ThreadWindows() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

// A target=_blank link: the control announces NewWindow3 to its host, which
// cancels the bare browser window and hands the address to the system's
// browser.
TEST_F(WebBrowser, SendsANewWindowToTheSystemsBrowser) {
    TestDialog dialog(ExhibitionTemplate());
    std::vector<std::string> opened;
    const auto host =
        WebBrowserHost::Create(dialog.Window(), PageArea(dialog.Window()),
                               [&](const std::string& url) { opened.push_back(url); });
    ASSERT_NE(host, nullptr);
    const int windowsBefore = ThreadWindows();

    IUnknown* site = host->Site();
    IDispatch* events = nullptr;
    ASSERT_EQ(site->QueryInterface(DIID_DWebBrowserEvents2, reinterpret_cast<void**>(&events)),
              S_OK);
    const std::string address = Page("plugin_id=3&name=插件");
    BSTR url = SysAllocString(platform::win32::WideFromGbk(address).c_str());
    BSTR context = SysAllocString(platform::win32::WideFromGbk(Page("qun_id=7")).c_str());
    VARIANT_BOOL cancel = VARIANT_FALSE;
    IDispatch* newWindow = nullptr;
    // NewWindow3(ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl), last first.
    VARIANT arguments[5];
    for (VARIANT& argument : arguments) VariantInit(&argument);
    arguments[0].vt = VT_BSTR;
    arguments[0].bstrVal = url;
    arguments[1].vt = VT_BSTR;
    arguments[1].bstrVal = context;
    arguments[2].vt = VT_UI4;
    arguments[2].ulVal = 0;
    arguments[3].vt = VT_BOOL | VT_BYREF;
    arguments[3].pboolVal = &cancel;
    arguments[4].vt = VT_DISPATCH | VT_BYREF;
    arguments[4].ppdispVal = &newWindow;
    DISPPARAMS parameters = {arguments, nullptr, 5, 0};
    EXPECT_EQ(events->Invoke(DISPID_NEWWINDOW3, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr,
                             nullptr, nullptr),
              S_OK);
    PumpMessages();
    EXPECT_EQ(cancel, VARIANT_TRUE);
    EXPECT_EQ(opened, Addresses{address});
    EXPECT_EQ(ThreadWindows(), windowsBefore);
    SysFreeString(url);
    SysFreeString(context);
    events->Release();
    site->Release();
}

}  // namespace
}  // namespace ui::framework::win32

namespace ui::framework::win32 {
namespace {

// Presses Tab where the focus is, as the framework's loops handle it.
void PressTab() {
    for (const UINT message : {WM_KEYDOWN, WM_KEYUP}) {
        MSG key = {GetFocus(), message, VK_TAB, 0, 0, {}};
        backend::HandleMessage(key);
    }
    PumpMessages();
}

// The page is a stop of the dialog's Tab order: Tab from a button goes into
// the page, and from the page (whose own links take Tab first) on to the
// button again.
TEST(WebPageFocus, TabMovesIntoAndOutOfThePage) {
    DialogTemplate dialogTemplate;
    dialogTemplate.id = 1;
    dialogTemplate.caption = "page";
    dialogTemplate.width = 300;
    dialogTemplate.height = 200;
    dialogTemplate.controls = {
        {IDOK, ControlKind::PushButton, "OK", 7, 7, 50, 14},
        {IDC_EXPLORER, ControlKind::WebBrowser, "", 7, 30, 280, 160},
    };
    UnheardEvents events;
    const backend::WindowPtr window = backend::CreateDialogWindow(dialogTemplate, nullptr, events);
    ASSERT_NE(window->hwnd, nullptr);
    backend::ShowDialogWindow(*window, true);
    ASSERT_EQ(window->browsers.count(IDC_EXPLORER), 1u);
    const WebBrowserHost& page = *window->browsers.at(IDC_EXPLORER);
    const HWND button = GetDlgItem(window->hwnd, IDOK);
    SetFocus(button);
    ASSERT_EQ(GetFocus(), button);
    PressTab();
    EXPECT_TRUE(page.Holds(GetFocus()));
    PressTab();
    EXPECT_EQ(GetFocus(), button);
}

}  // namespace
}  // namespace ui::framework::win32
