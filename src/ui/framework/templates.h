#pragma once

#include <string>
#include <vector>

// Dialog and menu templates as data: what a window is made of, before it exists.
// Positions and sizes are dialog units; the framework converts them to pixels
// from the dialog font's metrics (x by a quarter of the average character width,
// y by an eighth of the character height).
namespace ui::framework {

// The standard command ids of dialogs and message boxes.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
// Controls that are never addressed (labels, pictures).
inline constexpr int IDC_STATIC = -1;

enum class ControlKind {
    PushButton,
    Static,       // a text label
    Picture,      // an image named by the text: "copyright", "busy"; else an information sign
    Edit,         // single or multi-line (Style::MultiLine)
    ComboBox,     // drop-down with an edit field
    ComboList,    // drop-down list without an edit field
    RadioButton,  // auto radio button; Style::Group starts a new group
    CheckBox,
    ListView,  // report view: columns, rows, single full-row selection
    Tab,
    Progress,
    Link,        // a link that opens its address in the system's web browser
    WebBrowser,  // a web page
};

// Style bits of a control, combinable with |.
namespace Style {
inline constexpr unsigned None = 0;
inline constexpr unsigned Hidden = 1u << 0;
inline constexpr unsigned Default = 1u << 1;  // the default push button (Enter)
inline constexpr unsigned ReadOnly = 1u << 2;
inline constexpr unsigned MultiLine = 1u << 3;
inline constexpr unsigned VScroll = 1u << 4;
inline constexpr unsigned HScroll = 1u << 5;
inline constexpr unsigned Group = 1u << 6;  // starts a group of radio buttons
inline constexpr unsigned Border = 1u << 7;
inline constexpr unsigned Disabled = 1u << 8;
inline constexpr unsigned NoAutoHScroll = 1u << 9;  // typing stops at the field's width
inline constexpr unsigned Sort = 1u << 10;
}  // namespace Style

struct ControlTemplate {
    int id = IDC_STATIC;
    ControlKind kind = ControlKind::Static;
    std::string text;  // GBK
    int x = 0, y = 0, width = 0, height = 0;
    unsigned style = Style::None;
};

// Style bits of a dialog.
namespace DialogStyle {
inline constexpr unsigned None = 0;
inline constexpr unsigned NoCaption = 1u << 0;  // no title bar, no frame buttons
inline constexpr unsigned MinimizeBox = 1u << 1;
inline constexpr unsigned MaximizeBox = 1u << 2;
}  // namespace DialogStyle

struct DialogTemplate {
    int id = 0;
    std::string caption;  // GBK
    int width = 0, height = 0;
    unsigned style = DialogStyle::None;
    std::vector<ControlTemplate> controls;
};

// One entry of a popup menu: a command, or a separator (id 0, empty text).
struct MenuItem {
    int id = 0;
    std::string text;  // GBK; "&" marks the mnemonic
    bool IsSeparator() const { return id == 0 && text.empty(); }
};

// A menu resource: its popups, each with a caption and its items.
struct MenuPopup {
    std::string caption;
    std::vector<MenuItem> items;
};

struct MenuTemplate {
    int id = 0;
    std::vector<MenuPopup> popups;
};

// The template's standard OK and Cancel buttons, hidden: dialogs carry them
// so that Enter and Escape have their usual meaning.
ControlTemplate HiddenOkButton();
ControlTemplate HiddenCancelButton();

}  // namespace ui::framework
