// What the framework sizes in pixels itself follows the window's DPI: made at
// the DPI the window is shown at, and made again when the window moves to a
// screen of another DPI (WM_DPICHANGED), after the dialog manager has laid
// out the template anew.
#include <gtest/gtest.h>

#include "platform/win32.h"

#include <commctrl.h>

#include "test_dialog.h"
#include "ui/framework/robot_backend.h"
#include "ui/framework/win32/dpi.h"
#include "ui/framework/win32/win32_window.h"

namespace ui::framework::win32 {
namespace {

constexpr int kList = 100;

DialogTemplate ListWithPicture() {
    DialogTemplate t;
    t.id = 1;
    t.caption = "dpi";
    t.width = 200;
    t.height = 120;
    t.controls = {
        {kList, ControlKind::ListView, "", 7, 7, 186, 70},
        {IDC_STATIC, ControlKind::Picture, "busy", 7, 80, 32, 30},
    };
    return t;
}

int ColumnPixels(HWND list) {
    return static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
}

SIZE PictureSize(HWND picture) {
    const auto icon = reinterpret_cast<HICON>(SendMessageW(picture, STM_GETICON, 0, 0));
    ICONINFO info = {};
    if (!icon || !GetIconInfo(icon, &info)) return {};
    BITMAP bitmap = {};
    GetObjectW(info.hbmMask, sizeof bitmap, &bitmap);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // A mask without colour holds the AND and the XOR mask, one over the other.
    return {bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2};
}

TEST(Dpi, ColumnsAndPicturesFollowTheWindowsDpi) {
    UnheardEvents events;
    const backend::WindowPtr window =
        backend::CreateDialogWindow(ListWithPicture(), nullptr, events);
    ASSERT_NE(window->hwnd, nullptr);
    backend::ShowDialogWindow(*window, true);
    const int dpi = DpiOf(window->hwnd);
    const HWND list = GetDlgItem(window->hwnd, kList);
    const HWND picture = GetWindow(list, GW_HWNDNEXT);

    // Made at the window's DPI; the window code and the robot speak of 96 DPI.
    backend::ListInsertColumn(*window, kList, 0, "名称", Align::Left, 100);
    EXPECT_EQ(ColumnPixels(list), ScaledToDpi(100, dpi));
    EXPECT_EQ(backend::LookAtColumn(*window, kList, 0).width, 100);
    EXPECT_EQ(PictureSize(picture).cx, ScaledToDpi(32, dpi));

    // Moved to a screen of twice the DPI.
    RECT frame = {};
    GetWindowRect(window->hwnd, &frame);
    SendMessageW(window->hwnd, WM_DPICHANGED, MAKEWPARAM(2 * dpi, 2 * dpi),
                 reinterpret_cast<LPARAM>(&frame));
    PumpMessages();
    EXPECT_EQ(ColumnPixels(list), 2 * ScaledToDpi(100, dpi));
    EXPECT_EQ(backend::LookAtColumn(*window, kList, 0).width, 100);
    EXPECT_EQ(PictureSize(picture).cx, ScaledToDpi(32, 2 * dpi));
}

}  // namespace
}  // namespace ui::framework::win32
