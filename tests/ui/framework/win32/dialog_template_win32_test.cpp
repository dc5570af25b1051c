// Every window of the product made as a real Win32 dialog of its template:
// each control exists with its id, class, text, style and the pixel rectangle
// its dialog units come to with the dialog font.
#include <gtest/gtest.h>

#include "platform/win32.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "test_dialog.h"
#include "testsupport/wine.h"
#include "ui/framework/win32/message_box_window.h"
#include "ui/framework/win32/screenshot.h"
#include "ui/templates/window_templates.h"

namespace ui::framework::win32 {
namespace {

// One window of the product: the name used for the test instance and the screenshot, and the
// function that builds its template.
struct WindowCase {
    const char* name;
    DialogTemplate (*make)();
};

// Each entry becomes one instance of the parameterized test below.
const WindowCase kWindows[] = {
    {"about", AboutTemplate},           {"env", EnvTemplate},
    {"exhibition", ExhibitionTemplate}, {"installplugin", InstallTemplate},
    {"loading", LoadingTemplate},       {"myplugin", ManagerTemplate},
    {"question", QuestionTemplate},     {"search", SearchTemplate},
};

// Buffers of 64 wide characters hold every class name compared here, the longest being
// msctls_progress32.
std::wstring ClassNameOf(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

// GetWindowTextW cuts a text longer than 511 characters to fit the buffer.
std::wstring WideTextOf(HWND window) {
    wchar_t text[512] = L"";
    GetWindowTextW(window, text, 512);
    return text;
}

// The class each kind is made of.
std::wstring ExpectedClass(ControlKind kind) {
    // Picture and WebBrowser controls are Static windows too, so the class alone does not tell
    // them from labels.
    switch (kind) {
        case ControlKind::PushButton:
        case ControlKind::RadioButton:
        case ControlKind::CheckBox:
            return L"Button";
        case ControlKind::Edit:
            return L"Edit";
        case ControlKind::ComboBox:
        case ControlKind::ComboList:
            return L"ComboBox";
        case ControlKind::ListView:
            return L"SysListView32";
        case ControlKind::Tab:
            return L"SysTabControl32";
        case ControlKind::Progress:
            return L"msctls_progress32";
        case ControlKind::Link:
            return L"SysLink";
        case ControlKind::Static:
        case ControlKind::Picture:
        case ControlKind::WebBrowser:
            return L"Static";
    }
    // A kind not listed gives an empty name, which no window class equals.
    return L"";
}

// Kinds whose window text is the template's text.
bool ShowsItsText(ControlKind kind) {
    // Other kinds, such as combos, lists, tabs and links, do not have their window text compared
    // with the template's.
    return kind == ControlKind::PushButton || kind == ControlKind::Static ||
           kind == ControlKind::Edit || kind == ControlKind::RadioButton ||
           kind == ControlKind::CheckBox;
}

// Dialog units to pixels as the dialog manager converts them: position and
// size each on their own.
RECT InPixels(HWND dialog, int x, int y, int width, int height) {
    // Position and size go into the four fields so MapDialogRect rounds each on its own; with
    // 13-pixel vertical base units, y 31 gives 50 and height 98 gives 159, a bottom of 209, while
    // converting the bottom edge 129 directly would give 210.
    RECT r = {x, y, width, height};
    MapDialogRect(dialog, &r);
    // Turns the converted size back into right and bottom edges.
    return {r.left, r.top, r.left + r.right, r.top + r.bottom};
}

// The control's screen rectangle in the dialog's client coordinates, the frame the template's
// positions are given in.
RECT RectInDialog(HWND dialog, HWND control) {
    RECT r = {};
    GetWindowRect(control, &r);
    // Treating the RECT as two POINTs maps both corners in one call.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Left,top then width x height, so a failing EXPECT_EQ prints both rectangles readably.
std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

LONG StyleOf(HWND window) { return GetWindowLongW(window, GWL_STYLE); }

// A combo box's window is as high as its closed field; its template height
// is what it takes when open, less what the list needs to show whole items
// only (and Wine leaves the closed field out of that).
void ExpectGeometry(HWND dialog, HWND window, const ControlTemplate& c) {
    const RECT expected = InPixels(dialog, c.x, c.y, c.width, c.height);
    RECT actual = RectInDialog(dialog, window);
    // Every kind but the combos must match the converted template rectangle exactly.
    if (c.kind != ControlKind::ComboBox && c.kind != ControlKind::ComboList) {
        EXPECT_EQ(Describe(actual), Describe(expected));
        return;
    }
    // Kept before actual is overwritten, for the correction below.
    const LONG closedHeight = actual.bottom - actual.top;
    // The dropped rectangle comes in screen coordinates and is mapped into the dialog like the
    // window rectangle.
    SendMessageW(window, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&actual));
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
    if (testsupport::RunningUnderWine()) actual.bottom += closedHeight;
    // One item's height bounds how far the open list may fall short of the template height.
    const LONG item = static_cast<LONG>(SendMessageW(window, CB_GETITEMHEIGHT, 0, 0));
    // Left, top and width must match exactly; the bottom is taken from the template here and
    // checked on its own below.
    EXPECT_EQ(Describe({actual.left, actual.top, actual.right, expected.bottom}),
              Describe(expected));
    EXPECT_LE(actual.bottom, expected.bottom);
    // For a template bottom at 212 pixels and items 16 high, any open bottom from 197 through 212
    // passes.
    EXPECT_GT(actual.bottom, expected.bottom - item);
}

void ExpectKindStyle(HWND window, const ControlTemplate& c) {
    // Only the kinds below have style bits checked; other kinds pass with any style.
    const LONG style = StyleOf(window);
    switch (c.kind) {
        case ControlKind::PushButton:
            EXPECT_EQ(style & BS_TYPEMASK,
                      (c.style & Style::Default) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
            break;
        case ControlKind::RadioButton:
            EXPECT_EQ(style & BS_TYPEMASK, BS_AUTORADIOBUTTON);
            break;
        case ControlKind::Edit:
            EXPECT_EQ((style & ES_MULTILINE) != 0, (c.style & Style::MultiLine) != 0);
            EXPECT_EQ((style & ES_READONLY) != 0, (c.style & Style::ReadOnly) != 0);
            break;
        case ControlKind::ComboBox:
            // The low two bits hold the combo type, CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST,
            // so the mask compares the type alone.
            EXPECT_EQ(style & 3, CBS_DROPDOWN);
            break;
        case ControlKind::ComboList:
            EXPECT_EQ(style & 3, CBS_DROPDOWNLIST);
            break;
        case ControlKind::ListView:
            // Every list view is expected in report view with single selection and the selection
            // shown without focus.
            EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
            EXPECT_TRUE(style & LVS_SINGLESEL);
            EXPECT_TRUE(style & LVS_SHOWSELALWAYS);
            // Full-row selection is an extended style, read with its own message and not from
            // GWL_STYLE.
            EXPECT_TRUE(SendMessageW(window, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) &
                        LVS_EX_FULLROWSELECT);
            break;
        default:
            break;
    }
}

// Radio buttons form the groups the template says: a new group at the first
// of a run and wherever the template marks one.
void ExpectRadioGroup(HWND window, const std::vector<ControlTemplate>& controls, std::size_t i) {
    // WS_GROUP is checked for radio buttons only.
    if (controls[i].kind != ControlKind::RadioButton) return;
    // With radios 1 and 2, a label, then radios 3 and 4, radios 1 and 3 start groups and 2 and 4
    // do not.
    const bool starts = i == 0 || controls[i - 1].kind != ControlKind::RadioButton ||
                        (controls[i].style & Style::Group);
    EXPECT_EQ((StyleOf(window) & WS_GROUP) != 0, starts);
}

void ExpectControl(HWND dialog, HWND window, const std::vector<ControlTemplate>& controls,
                   std::size_t i) {
    const ControlTemplate& c = controls[i];
    // Names the control in each failure below, since one test instance checks all controls of a
    // window.
    SCOPED_TRACE("control " + std::to_string(i) + " (id " + std::to_string(c.id) + ")");
    // An ASSERT returns from this function only, so the caller goes on with the next child.
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetDlgCtrlID(window), c.id);
    // IDC_STATIC is shared by many labels, so GetDlgItem cannot be expected to find this one.
    if (c.id != IDC_STATIC) {
        EXPECT_EQ(GetDlgItem(dialog, c.id), window);
    }
    EXPECT_EQ(ClassNameOf(window), ExpectedClass(c.kind));
    if (ShowsItsText(c.kind)) {
        EXPECT_EQ(WindowTextOf(window), c.text);
    }
    if (c.kind == ControlKind::Picture && c.text == "copyright") {
        EXPECT_EQ(WideTextOf(window), L"\u00A9");
    } else if (c.kind == ControlKind::Picture) {
        EXPECT_NE(SendMessageW(window, STM_GETICON, 0, 0), 0);
    }
    // Visibility and the enabled state follow the Hidden and Disabled template styles.
    EXPECT_EQ(IsWindowVisible(window) != FALSE, (c.style & Style::Hidden) == 0);
    EXPECT_EQ(IsWindowEnabled(window) != FALSE, (c.style & Style::Disabled) == 0);
    ExpectGeometry(dialog, window, c);
    ExpectKindStyle(window, c);
    ExpectRadioGroup(window, controls, i);
}

class WindowTemplates : public testing::TestWithParam<WindowCase> {};

TEST_P(WindowTemplates, MakeADialogWithEveryControlWhereTheTemplatePutsIt) {
    const DialogTemplate t = GetParam().make();
    TestDialog dialog(t);
    const HWND window = dialog.Window();
    // Streaming GetLastError shows the system's error code when creation failed.
    ASSERT_NE(window, nullptr) << GetLastError();

    EXPECT_EQ(WindowTextOf(window), t.caption);
    RECT client = {};
    GetClientRect(window, &client);
    // The client area must be the template's width and height converted like a control's
    // rectangle.
    EXPECT_EQ(Describe(client), Describe(InPixels(window, 0, 0, t.width, t.height)));

    std::size_t i = 0;
    // The children of a dialog made from a template come in the order of its items, so the i-th
    // child is compared with the i-th control.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Extra children are counted but not compared; the count check below reports them.
        if (i < t.controls.size()) ExpectControl(window, child, t.controls, i);
        ++i;
    }
    EXPECT_EQ(i, t.controls.size());

    // An empty path skips the screenshot.
    if (const std::string shot = ShotPath("template_" + std::string(GetParam().name)); !shot.empty()) {
        EXPECT_TRUE(SaveScreenshot(window, shot));
    }
}

// Instances take each case's name, e.g.
// Windows/WindowTemplates.MakeADialogWithEveryControlWhereTheTemplatePutsIt/about.
INSTANTIATE_TEST_SUITE_P(Windows, WindowTemplates, testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

// "MS Shell Dlg" 8 pt comes to base units of 6 x 13 pixels, as in the Qt
// windows, and its Chinese glyphs exist.
TEST(DialogFont, HasTheBaseUnitsOfTheQtWindows) {
    TestDialog dialog(AboutTemplate());
    ASSERT_NE(dialog.Window(), nullptr);
    // Four horizontal and eight vertical dialog units are one base unit each way, so right and
    // bottom come out as the base units in pixels.
    RECT units = {0, 0, 4, 8};
    MapDialogRect(dialog.Window(), &units);
    EXPECT_EQ(units.right, 6);
    EXPECT_EQ(units.bottom, 13);

    const HDC dc = GetDC(dialog.Window());
    // Selecting the dialog's own font makes the lookup use the font the controls draw with.
    const HGDIOBJ old = SelectObject(
        dc, reinterpret_cast<HGDIOBJ>(SendMessageW(dialog.Window(), WM_GETFONT, 0, 0)));
    // WideFromGbk turns the narrow sample into UTF-16 for the wide glyph call.
    const std::wstring sample = platform::win32::WideFromGbk("插件搜索");
    std::vector<WORD> glyphs(sample.size());
    GetGlyphIndicesW(dc, sample.c_str(), static_cast<int>(sample.size()), glyphs.data(),
                     GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, old);
    ReleaseDC(dialog.Window(), dc);
    // GGI_MARK_NONEXISTING_GLYPHS marks a character the font lacks with 0xFFFF, so every glyph
    // must differ from it.
    for (const WORD glyph : glyphs) EXPECT_NE(glyph, 0xFFFF);
}

// A link's text is the address it shows and opens.
TEST(LinkControl, ShowsAndOpensTheAddressOfItsText) {
    DialogTemplate t;
    t.caption = "链接";
    t.width = 200;
    t.height = 40;
    // The text is a bare address without markup, which the control must make into one link whose
    // URL is that same text.
    t.controls = {{100, ControlKind::Link, "http://127.0.0.1:18080/插件?id=7", 7, 7, 180, 14}};
    TestDialog dialog(t);
    ASSERT_NE(dialog.Window(), nullptr);
    LITEM item = {};
    // LIF_ITEMINDEX makes LM_GETITEM pick the link by iLink, and 0 is the first link.
    item.mask = LIF_ITEMINDEX | LIF_URL;
    item.iLink = 0;
    ASSERT_TRUE(
        SendDlgItemMessageW(dialog.Window(), 100, LM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    // The URL comes back in UTF-16 and is converted to GBK to compare with the template's narrow
    // text.
    EXPECT_EQ(platform::win32::GbkFromWide(item.szUrl), t.controls[0].text);
}

}  // namespace
}  // namespace ui::framework::win32
