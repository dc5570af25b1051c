// Common controls 6 come from the module's own manifest resource.
#include <gtest/gtest.h>

#include "platform/win32.h"

#include <commctrl.h>

#include "ui/framework/win32/common_controls.h"

namespace ui::framework::win32 {
namespace {

// BCM_GETIDEALSIZE is known to the version 6 button only.
bool IsVersion6Button() {
    const HWND button = CreateWindowExW(0, L"Button", L"\x786E\x5B9A", WS_POPUP, 0, 0, 50, 20,
                                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SIZE ideal = {};
    const bool answers =
        SendMessageW(button, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)) && ideal.cx > 0;
    DestroyWindow(button);
    return answers;
}

TEST(CommonControls, AreVersion6InsideTheScopeOnly) {
    EXPECT_FALSE(IsVersion6Button());
    const CommonControlsScope scope;
    ASSERT_TRUE(scope.Active());
    EXPECT_TRUE(IsVersion6Button());
    // SysLink exists in version 6 only.
    const HWND link = CreateWindowExW(0, WC_LINK, L"<a>x</a>", WS_POPUP, 0, 0, 50, 20, nullptr,
                                      nullptr, GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(link, nullptr);
    DestroyWindow(link);
}

}  // namespace
}  // namespace ui::framework::win32
