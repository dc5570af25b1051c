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

#include "catalog/demo_catalog.h"
#include "test_dialog.h"
#include "ui/framework/win32/screenshot.h"
#include "ui/framework/win32/web_browser.h"
#include "ui/templates/resource_ids.h"
#include "ui/templates/window_templates.h"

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
