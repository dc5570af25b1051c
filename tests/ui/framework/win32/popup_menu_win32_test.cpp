// Menus of the windows' menu templates, made and chosen from for real.
#include <gtest/gtest.h>

#include <string>

#include "test_dialog.h"
#include "ui/framework/win32/popup_menu.h"
#include "ui/framework/win32/screenshot.h"
#include "ui/templates/window_templates.h"

namespace ui::framework::win32 {
namespace {

// A test name and the function that gives the menu template to build.
struct MenuCase {
    const char* name;
    const MenuTemplate& (*make)();
};

const MenuCase kMenus[] = {{"search", SearchMenu}, {"myplugin", ManagerMenu}};

std::string ItemText(HMENU menu, UINT position) {
    wchar_t text[128] = L"";
    GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
    return platform::win32::GbkFromWide(text);
}

class Menus : public testing::TestWithParam<MenuCase> {};

// CreateMenuOf must give one top-level item per template popup, captioned as the template says,
// and in each popup one item per template item in the same order.
TEST_P(Menus, HoldTheTemplatesPopupsAndItems) {
    const MenuTemplate& t = GetParam().make();
    const HMENU menu = CreateMenuOf(t);
    ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(t.popups.size()));
    for (std::size_t p = 0; p < t.popups.size(); ++p) {
        EXPECT_EQ(ItemText(menu, static_cast<UINT>(p)), t.popups[p].caption);
        const HMENU popup = GetSubMenu(menu, static_cast<int>(p));
        const auto& items = t.popups[p].items;
        ASSERT_EQ(GetMenuItemCount(popup), static_cast<int>(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE("item " + std::to_string(i));
            const UINT at = static_cast<UINT>(i);
            EXPECT_EQ((GetMenuState(popup, at, MF_BYPOSITION) & MF_SEPARATOR) != 0,
                      items[i].IsSeparator());
            // Separators have no id or text, so only their separator state is compared.
            if (items[i].IsSeparator()) continue;
            EXPECT_EQ(GetMenuItemID(popup, static_cast<int>(i)), static_cast<UINT>(items[i].id));
            EXPECT_EQ(ItemText(popup, at), items[i].text);
        }
    }
    DestroyMenu(menu);
}

INSTANTIATE_TEST_SUITE_P(Windows, Menus, testing::ValuesIn(kMenus),
                         [](const auto& info) { return std::string(info.param.name); });

// The keys a user would press once the menu is on the screen: Down to the
// wanted command (separators are skipped), then Enter. The first menu shown
// is also saved as a screenshot.
thread_local HWND menuOwner = nullptr;
// The hook callback takes no user data, so it reads these thread-local values, which
// ChooseWithKeys and the test set before the menu is tracked.
thread_local int downPresses = 0;
thread_local std::string menuShot;

// Clearing menuShot after saving means only the first menu tracked is saved; all keys are posted
// at once, so they wait in order for the menu's loop.
void PressKeys(HWND menu) {
    if (!menuShot.empty()) {
        EXPECT_TRUE(SaveScreenshot(menu, menuShot));
        menuShot.clear();
    }
    for (int i = 0; i < downPresses; ++i) PostMessageW(menuOwner, WM_KEYDOWN, VK_DOWN, 1);
    PostMessageW(menuOwner, WM_KEYDOWN, VK_RETURN, 1);
}

// "#32768" is the system's menu window class. At HCBT_CREATEWND the menu is not filled in or shown
// yet, so PressKeys is deferred until the menu's modal loop takes the queue; for other codes
// className stays empty and nothing matches.
LRESULT CALLBACK PressKeysInMenus(int code, WPARAM wParam, LPARAM lParam) {
    const auto window = reinterpret_cast<HWND>(wParam);
    wchar_t className[16] = L"";
    if (code == HCBT_CREATEWND) GetClassNameW(window, className, 16);
    if (std::wstring(className) == L"#32768") CallFromQueue([window] { PressKeys(window); });
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The hook covers only this thread and only the span of TrackPopup, whose result, the chosen
// command id, is returned; the menu opens at 40, 60 from the owner's top-left corner.
int ChooseWithKeys(HWND owner, const MenuTemplate& menu, int downs) {
    menuOwner = owner;
    downPresses = downs;
    const HHOOK hook = SetWindowsHookExW(WH_CBT, PressKeysInMenus, nullptr, GetCurrentThreadId());
    RECT r = {};
    GetWindowRect(owner, &r);
    const int chosen = TrackPopup(owner, menu, 0, r.left + 40, r.top + 60);
    UnhookWindowsHookEx(hook);
    return chosen;
}

TEST(TrackPopup, ReturnsTheCommandTheUserChose) {
    TestDialog dialog(SearchTemplate());
    ASSERT_NE(dialog.Window(), nullptr);
    const MenuTemplate& menu = SearchMenu();
    // Set only before the first ChooseWithKeys; when QVX_SHOT_FOLDER is unset the path is empty
    // and PressKeys saves nothing.
    menuShot = ShotPath("template_search_menu");
    // The first Down selects the first command; four more pass a separator.
    EXPECT_EQ(ChooseWithKeys(dialog.Window(), menu, 1), menu.popups[0].items[0].id);
    // The Down count is tied to SearchMenu's layout: separators are skipped, so a count reaches
    // the item of the same index only as the template's separators allow.
    EXPECT_EQ(ChooseWithKeys(dialog.Window(), menu, 4), menu.popups[0].items[4].id);
}

}  // namespace
}  // namespace ui::framework::win32
