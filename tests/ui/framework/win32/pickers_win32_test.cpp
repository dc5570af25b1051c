// The system's file and folder choosers, answered in-process the moment they
// appear, with a path whose folder has a Chinese name.
#include <gtest/gtest.h>

#include "platform/win32.h"

#include <shlobj.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "test_dialog.h"
#include "testsupport/temp_dir.h"
#include "ui/framework/templates.h"
#include "ui/framework/win32/message_box_window.h"
#include "ui/framework/win32/pickers.h"

namespace ui::framework::win32 {
namespace {

// The file dialog's controls: the file types and the file name (a combo box
// in the explorer-style dialog, an edit in the older one).
constexpr int kFileTypes = 0x470;
constexpr int kFileNameCombo = 0x47C;
constexpr int kFileNameEdit = 0x480;

// Calls `answer` with the chooser this thread shows, once it is filled in:
// it may be activated while it is being made.
class ChooserHook {
  public:
    explicit ChooserHook(std::function<void(HWND)> answer) : answer_(std::move(answer)) {
        current = this;
        hook_ = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
    }
    ~ChooserHook() {
        UnhookWindowsHookEx(hook_);
        current = nullptr;
    }

  private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        const auto window = reinterpret_cast<HWND>(wParam);
        if (code == HCBT_ACTIVATE && current && window && !current->chooser_ &&
            !IsMessageBox(window)) {
            current->chooser_ = window;
            CallFromQueue([hook = current, window] { hook->answer_(window); });
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline thread_local ChooserHook* current = nullptr;
    std::function<void(HWND)> answer_;
    HHOOK hook_ = nullptr;
    HWND chooser_ = nullptr;
};

void Press(HWND dialog, int id) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::string ComboItem(HWND combo, int index) {
    wchar_t text[256] = L"";
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return platform::win32::GbkFromWide(text);
}

// A folder with a Chinese name holding parametric.exe, in Windows form (GBK).
class PickerTest : public testing::Test {
  protected:
    PickerTest() {
        std::filesystem::create_directories(temp_ / testsupport::U8(u8"插件目录"));
        testsupport::WriteHostFile(temp_ / testsupport::U8(u8"插件目录/parametric.exe"), "MZ");
        folder_ = platform::win32::GbkFromWide((temp_.path() / u8"插件目录").wstring());
    }

    testsupport::TempDir temp_;
    std::string folder_;
};

TEST_F(PickerTest, FileChooserReturnsTheChosenFileWithTheFilterShown) {
    const std::string file = folder_ + "\\parametric.exe";
    const std::wstring typed = platform::win32::WideFromGbk(file);
    std::string firstType;
    ChooserHook hook([&](HWND dialog) {
        firstType = ComboItem(GetDlgItem(dialog, kFileTypes), 0);
        const int field = GetDlgItem(dialog, kFileNameEdit) ? kFileNameEdit : kFileNameCombo;
        SetDlgItemTextW(dialog, field, typed.c_str());
        Press(dialog, IDOK);
    });
    EXPECT_EQ(ChooseFileToOpen("应用程序(*.exe)|*.exe|", ".exe", "parametric.exe"), file);
    EXPECT_EQ(firstType, "应用程序(*.exe)");
}

TEST_F(PickerTest, FileChooserCancelledReturnsNothing) {
    ChooserHook hook([](HWND dialog) { Press(dialog, IDCANCEL); });
    EXPECT_EQ(ChooseFileToOpen("图标文件(*.ico)|*.ico|", ".ico", ""), std::nullopt);
}

// The text of the folder the chooser's tree has selected.
std::wstring SelectedFolderName(HWND dialog) {
    const HWND tree = FindWindowExW(dialog, nullptr, L"SysTreeView32", nullptr);
    if (tree == nullptr) return {};
    TVITEMW item{};
    item.hItem = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (item.hItem == nullptr) return {};
    wchar_t text[MAX_PATH] = L"";
    item.mask = TVIF_TEXT;
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return text;
}

// Lets this thread's windows handle their messages for `milliseconds`.
void PumpFor(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    }
}

TEST_F(PickerTest, FolderChooserReturnsTheChosenFolder) {
    const std::wstring wide = platform::win32::WideFromGbk(folder_);
    const std::wstring name = wide.substr(wide.find_last_of(L'\\') + 1);
    ChooserHook hook([&](HWND dialog) {
        // The tree may still be filling itself in: the folder is chosen
        // again until the tree shows it selected, then OK is pressed.
        for (int tries = 0; tries < 100 && SelectedFolderName(dialog) != name; ++tries) {
            SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
            PumpFor(30);
        }
        Press(dialog, IDOK);
    });
    EXPECT_EQ(ChooseFolder("请选择插件位置"), folder_);
}

// The edit field a chooser shows (it may not be on the screen yet), or nullptr.
BOOL CALLBACK FindShownEdit(HWND child, LPARAM found) {
    wchar_t name[16] = L"";
    GetClassNameW(child, name, 16);
    const bool shown = (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) != 0;
    if (lstrcmpiW(name, L"Edit") != 0 || !shown) return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

HWND PathField(HWND dialog) {
    HWND found = nullptr;
    EnumChildWindows(dialog, FindShownEdit, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The user can type or paste the folder's path instead of walking the tree:
// the chooser shows an edit field for it. (Wine's chooser keeps the tree's
// folder when OK is pressed, so what a typed path gives is Windows' to show.)
TEST_F(PickerTest, FolderChooserShowsAPathField) {
    bool hasField = false;
    ChooserHook hook([&](HWND dialog) {
        hasField = PathField(dialog) != nullptr;
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(ChooseFolder("请选择插件位置"), std::nullopt);
    EXPECT_TRUE(hasField);
}

TEST_F(PickerTest, FolderChooserCancelledReturnsNothing) {
    ChooserHook hook([](HWND dialog) { Press(dialog, IDCANCEL); });
    EXPECT_EQ(ChooseFolder("请选择插件位置"), std::nullopt);
}

}  // namespace
}  // namespace ui::framework::win32
