/*
 * Builds the Qt widget for one control of a dialog template. WidgetOf picks a builder by control
 * kind. Each builder makes the widget as a child of the window and connects its signals to the
 * window's commands or notifications. CreateControl then gives the widget the window's font, its
 * box converted from dialog units to pixels, its starting visibility and enablement, and the
 * window as its event filter.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QWebEngineView>
#include <algorithm>

#include "ui/framework/qt/qt_text.h"
#include "ui/framework/qt/qt_window.h"

namespace ui::framework::backend {
namespace {

// The pictures a template can name: "copyright" (the sign, drawn in the dialog
// font), "busy" (a waiting symbol); anything else shows an information sign.
QPixmap PictureNamed(const std::string& name, QSize size) {
    // The side is the box's smaller dimension and at least 8 pixels: a 20 by 32 box gives 20, a 4
    // by 4 box gives 8.
    const int side = std::max(8, std::min(size.width(), size.height()));
    if (name == "copyright") {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font = DialogFont();
        // The sign is drawn 2 pixels taller than the square and centered in it.
        font.setPixelSize(side + 2);
        painter.setFont(font);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(0x00A9)));
        return pixmap;
    }
    // Any other name, the empty one included, gets the information sign.
    const auto icon = name == "busy" ? QStyle::SP_BrowserReload : QStyle::SP_MessageBoxInformation;
    return QApplication::style()->standardIcon(icon).pixmap(side, side);
}

QWidget* PushButton(Window& window, const ControlTemplate& c) {
    auto* button = new QPushButton(ToQt(c.text), window.widget);
    // A button never becomes the default by taking focus; only the template's Default style makes
    // one the default.
    button->setAutoDefault(false);
    button->setDefault(c.style & Style::Default);
    QObject::connect(button, &QPushButton::clicked, window.widget,
                     [&window, id = c.id] { window.events.OnCommand(id); });
    return button;
}

QWidget* CheckButton(Window& window, const ControlTemplate& c) {
    QAbstractButton* button =
        c.kind == ControlKind::RadioButton
            ? static_cast<QAbstractButton*>(new QRadioButton(ToQt(c.text), window.widget))
            : new QCheckBox(ToQt(c.text), window.widget);
    // Radio buttons sharing a parent don't clear each other; they change only through clicks and
    // SetCheck.
    button->setAutoExclusive(false);
    QObject::connect(button, &QAbstractButton::clicked, window.widget,
                     [&window, id = c.id] { window.events.OnCommand(id); });
    return button;
}

QWidget* Label(Window& window, const ControlTemplate& c) {
    auto* label = new QLabel(ToQt(c.text), window.widget);
    // Plain text, so a template text holding markup is shown exactly as written.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget* Picture(Window& window, const ControlTemplate& c) {
    auto* label = new QLabel(window.widget);
    // The template text names the picture, and it is drawn to the control's pixel size.
    label->setPixmap(PictureNamed(c.text, window.ToPixels(c.x, c.y, c.width, c.height).size()));
    return label;
}

QWidget* Edit(Window& window, const ControlTemplate& c) {
    const int id = c.id;
    if (c.style & Style::MultiLine) {
        auto* edit = new QPlainTextEdit(ToQt(c.text), window.widget);
        edit->setReadOnly(c.style & Style::ReadOnly);
        // With HScroll long lines are not wrapped and scroll sideways; without it they wrap at the
        // edit's width.
        edit->setLineWrapMode((c.style & Style::HScroll) ? QPlainTextEdit::NoWrap
                                                         : QPlainTextEdit::WidgetWidth);
        edit->setVerticalScrollBarPolicy((c.style & Style::VScroll) ? Qt::ScrollBarAlwaysOn
                                                                    : Qt::ScrollBarAsNeeded);
        // textChanged also fires when the program sets the text, so SetItemText on a multi-line
        // edit notifies too, while the single-line edit's textEdited fires only when the user
        // types.
        QObject::connect(edit, &QPlainTextEdit::textChanged, window.widget,
                         [&window, id] { window.Notify(id, Notify::TextChanged); });
        // The viewport, which takes the edit's mouse events, is filtered by the window as well.
        edit->viewport()->installEventFilter(window.widget);
        return edit;
    }
    auto* edit = new QLineEdit(ToQt(c.text), window.widget);
    edit->setReadOnly(c.style & Style::ReadOnly);
    QObject::connect(edit, &QLineEdit::textEdited, window.widget,
                     [&window, id] { window.Notify(id, Notify::TextChanged); });
    return edit;
}

QWidget* Combo(Window& window, const ControlTemplate& c) {
    const int id = c.id;
    auto* combo = new QComboBox(window.widget);
    // ComboBox gets a field to type in; ComboList is a drop-down list only. NoInsert keeps typed
    // text out of the items.
    combo->setEditable(c.kind == ControlKind::ComboBox);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Only the editable kind has a field: typing in it notifies EditTextChanged, and its keys pass
    // through the window's filter.
    if (QLineEdit* field = combo->lineEdit()) {
        QObject::connect(field, &QLineEdit::textEdited, window.widget,
                         [&window, id] { window.Notify(id, Notify::EditTextChanged); });
        field->installEventFilter(window.widget);
    }
    // activated fires only when the user picks an item, not when ComboSelect sets one.
    QObject::connect(combo, &QComboBox::activated, window.widget,
                     [&window, id] { window.Notify(id, Notify::SelectionChanged); });
    return combo;
}

QWidget* List(Window& window, const ControlTemplate& c) {
    // Starts with no rows or columns; ListInsertColumn and ListInsertRow add them.
    auto* list = new QTableWidget(0, 0, window.widget);
    // Read-only, no row numbers, single whole-row selection, no grid and headings that ignore
    // clicks; ListAddStyles may add grid lines later.
    list->verticalHeader()->hide();
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setShowGrid(false);
    list->setWordWrap(false);
    list->setCornerButtonEnabled(false);
    list->horizontalHeader()->setSectionsClickable(false);
    list->horizontalHeader()->setHighlightSections(false);
    // Each row is the font's line height plus 6 pixels.
    list->verticalHeader()->setDefaultSectionSize(QFontMetrics(window.widget->font()).height() + 6);
    list->viewport()->installEventFilter(window.widget);
    // Tagging the viewport with the list's id lets DialogWindow::eventFilter send its mouse
    // presses and releases to ListMouse.
    list->viewport()->setProperty("qvxListId", c.id);
    return list;
}

QWidget* Tabs(Window& window, const ControlTemplate& c) {
    auto* tabs = new QTabBar(window.widget);
    // Tabs keep the width of their text instead of stretching across the bar.
    tabs->setExpanding(false);
    tabs->setDrawBase(true);
    // Every change of the current tab notifies, including one caused by TabSelect, by inserting
    // the first tab or by removing the current one.
    QObject::connect(tabs, &QTabBar::currentChanged, window.widget,
                     [&window, id = c.id] { window.Notify(id, Notify::SelectionChanged); });
    return tabs;
}

QWidget* Progress(Window& window, const ControlTemplate&) {
    auto* bar = new QProgressBar(window.widget);
    // A bar starts at 0 of 0 to 100 with no percentage text.
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

QWidget* Link(Window& window, const ControlTemplate& c) {
    // Links are flat push buttons styled as underlined blue text; a click goes to OnLinkClicked
    // instead of OnCommand.
    auto* link = new QPushButton(ToQt(c.text), window.widget);
    link->setFlat(true);
    link->setAutoDefault(false);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(
        "QPushButton { color: #0645ad; text-decoration: underline; "
        "border: none; text-align: left; }");
    QObject::connect(link, &QPushButton::clicked, window.widget,
                     [&window, id = c.id] { window.events.OnLinkClicked(id); });
    return link;
}

QWidget* WidgetOf(Window& window, const ControlTemplate& c) {
    // WebBrowser, and any value outside the listed kinds, falls out of the switch and gets a web
    // view.
    switch (c.kind) {
        case ControlKind::PushButton:
            return PushButton(window, c);
        case ControlKind::RadioButton:
        case ControlKind::CheckBox:
            return CheckButton(window, c);
        case ControlKind::Static:
            return Label(window, c);
        case ControlKind::Picture:
            return Picture(window, c);
        case ControlKind::Edit:
            return Edit(window, c);
        case ControlKind::ComboBox:
        case ControlKind::ComboList:
            return Combo(window, c);
        case ControlKind::ListView:
            return List(window, c);
        case ControlKind::Tab:
            return Tabs(window, c);
        case ControlKind::Progress:
            return Progress(window, c);
        case ControlKind::Link:
            return Link(window, c);
        case ControlKind::WebBrowser:
            break;
    }
    return new QWebEngineView(window.widget);
}

}  // namespace

QWidget* CreateControl(Window& window, const ControlTemplate& c) {
    QWidget* widget = WidgetOf(window, c);
    // Every control takes the window's font, not the application's.
    widget->setFont(window.widget->font());
    // ToPixels scales x and width by baseUnitX / 4 and y and height by baseUnitY / 8. With base
    // units 6 and 13, a 50 by 14 box becomes 75 by 22.
    QRect box = window.ToPixels(c.x, c.y, c.width, c.height);
    // A combo's height ignores the template: it is the larger of the widget's size hint and 14
    // dialog units.
    if (c.kind == ControlKind::ComboBox || c.kind == ControlKind::ComboList)
        box.setHeight(std::max(widget->sizeHint().height(), window.ToPixels(0, 0, 0, 14).height()));
    widget->setGeometry(box);
    // The Hidden and Disabled style bits give the starting state.
    widget->setVisible(!(c.style & Style::Hidden));
    widget->setEnabled(!(c.style & Style::Disabled));
    // The window filters every control's events, so its eventFilter sees them first.
    widget->installEventFilter(window.widget);
    return widget;
}

}  // namespace ui::framework::backend
