/*
 * Reports to the robot what a dialog shows on Qt: each control's visibility and text, list column
 * widths, headings and alignment, list style flags, tooltips, and whether an edit's end is in view
 * or it scrolls sideways. The layout check walks the template controls paired by index with the
 * widgets created for them. For each shown widget it measures its own text, list headings and tabs
 * against the room they have. It then tests every pair of shown widgets for overlap, excusing a
 * picture placed inside a run of blanks in a static text.
 */
#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <optional>

#include "ui/framework/qt/qt_text.h"
#include "ui/framework/qt/qt_window.h"
#include "ui/framework/robot_backend.h"

// What the robot sees of a window on Qt.
namespace ui::framework::backend {

std::vector<ControlLook> LookAtControls(const Window& window) {
    std::vector<ControlLook> looks;
    const std::vector<ControlTemplate>& controls = window.dialogTemplate.controls;
    // Template controls and widgets are paired by index, and the shorter of the two lists bounds
    // the walk.
    for (size_t i = 0; i < controls.size() && i < window.controlsInOrder.size(); ++i) {
        QWidget* widget = window.controlsInOrder[i];
        ControlLook look;
        look.shown = !widget->isHidden();
        // Labels are read directly, which covers IDC_STATIC labels that have no entry in the
        // window's id map. Other IDC_STATIC controls are not looked up by id and keep the look's
        // default text.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            look.text = FromQt(label->text());
        } else if (controls[i].id != IDC_STATIC) {
            look.text = ItemText(window, controls[i].id);
        }
        looks.push_back(std::move(look));
    }
    return looks;
}

ColumnLook LookAtColumn(const Window& window, int listId, int column) {
    auto* list = window.As<QTableWidget>(listId);
    ColumnLook look;
    // The width is reported even without a header item; heading and alignment then keep their
    // defaults.
    look.width = list->columnWidth(column);
    const QTableWidgetItem* header = list->horizontalHeaderItem(column);
    if (!header) return look;
    look.heading = FromQt(header->text());
    const int align = header->textAlignment();
    // A right flag wins over a centre flag, and any other alignment leaves the default.
    if (align & Qt::AlignRight) {
        look.align = Align::Right;
    } else if (align & Qt::AlignHCenter) {
        look.align = Align::Center;
    }
    return look;
}

unsigned ListStylesOf(const Window& window, int listId) {
    auto* list = window.As<QTableWidget>(listId);
    unsigned styles = 0;
    // Each style bit is read back from the table's own settings. ShowSelectionAlways is taken from
    // a dynamic property on the table.
    if (list->showGrid()) styles |= ListStyle::GridLines;
    if (list->selectionMode() == QAbstractItemView::SingleSelection)
        styles |= ListStyle::SingleSelection;
    if (list->selectionBehavior() == QAbstractItemView::SelectRows)
        styles |= ListStyle::FullRowSelect;
    if (list->property("qvxShowSelectionAlways").toBool()) styles |= ListStyle::ShowSelectionAlways;
    return styles;
}

std::string TooltipOf(const Window& window, int id) {
    return FromQt(window.Control(id)->toolTip());
}

// True when the caret rectangle at the very end of the text has its centre inside the viewport, so
// the last line is scrolled into view. False when the control is not a QPlainTextEdit.
bool IsEditEndVisible(const Window& window, int id) {
    auto* edit = window.As<QPlainTextEdit>(id);
    if (!edit) return false;
    QTextCursor end = edit->textCursor();
    end.movePosition(QTextCursor::End);
    const QRect caret = edit->cursorRect(end);
    return edit->viewport()->rect().contains(caret.center());
}

}  // namespace ui::framework::backend

// ---- what fits ----------------------------------------------------------------------------
namespace ui::framework::backend {
namespace {

// A doubled '&' is parked as \x01 so that removing single ampersands spares it, then it is
// restored: "Save && E&xit" becomes "Save & Exit".
QString WithoutMnemonic(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

std::string Name(const ControlTemplate& c) {
    return (c.id == IDC_STATIC ? std::string("static") : std::to_string(c.id)) + " \"" + c.text +
           "\"";
}

std::string TooWide(const std::string& what, int needs, int has) {
    return what + " needs " + std::to_string(needs) + " px, has " + std::to_string(has);
}

// The text a control shows and the room it has for it; nothing for controls
// that show no text of their own.
std::optional<std::pair<QString, int>> OwnText(QWidget* widget) {
    // A label that shows a pixmap has no text to measure.
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->pixmap().isNull())
        return std::pair{label->text(), label->contentsRect().width()};
    // Push buttons are matched before QAbstractButton, so they don't lose the indicator width that
    // check boxes and radio buttons lose below.
    if (auto* button = qobject_cast<QPushButton*>(widget))
        return std::pair{WithoutMnemonic(button->text()), button->width() - 6};
    if (auto* box = qobject_cast<QAbstractButton*>(widget)) {
        // With a 13 px indicator and 4 px of spacing, an 80 px check box leaves 63 px for its
        // text.
        const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                              box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
        return std::pair{WithoutMnemonic(box->text()), box->width() - indicator};
    }
    return std::nullopt;
}

void CheckOwnText(const ControlTemplate& c, QWidget* widget, std::vector<std::string>& problems) {
    const auto text = OwnText(widget);
    // Controls with no text of their own, or with empty text, are not checked.
    if (!text || text->first.isEmpty()) return;
    const int needs = widget->fontMetrics().horizontalAdvance(text->first);
    if (needs > text->second)
        problems.push_back(
            TooWide(Name(c) + " shows \"" + FromQt(text->first) + "\" and", needs, text->second));
}

void CheckColumns(const ControlTemplate& c, QTableWidget* list,
                  std::vector<std::string>& problems) {
    for (int column = 0; column < list->columnCount(); ++column) {
        const QTableWidgetItem* item = list->horizontalHeaderItem(column);
        if (!item) continue;
        // For example, a heading whose text is 70 px wide needs 82 px, so an 80 px column is
        // reported.
        const int needs =
            list->horizontalHeader()->fontMetrics().horizontalAdvance(item->text()) + 12;
        if (needs > list->columnWidth(column))
            problems.push_back(TooWide(
                Name(c) + " column " + std::to_string(column) + " \"" + FromQt(item->text()) + "\"",
                needs, list->columnWidth(column)));
    }
}

void CheckTabs(const ControlTemplate& c, QTabBar* tabs, std::vector<std::string>& problems) {
    for (int index = 0; index < tabs->count(); ++index) {
        const std::string name =
            Name(c) + " tab " + std::to_string(index) + " \"" + FromQt(tabs->tabText(index)) + "\"";
        const int needs = tabs->fontMetrics().horizontalAdvance(tabs->tabText(index));
        const QRect place = tabs->tabRect(index);
        if (needs > place.width()) problems.push_back(TooWide(name, needs, place.width()));
        // Besides truncated text, a tab whose rectangle ends past the tab bar's own right edge is
        // reported.
        if (place.right() > tabs->rect().right())
            problems.push_back(name + " lies beyond the tab control");
    }
}

QRect RectInDialog(const Window& window, QWidget* widget) {
    // Maps the widget's origin into dialog coordinates, so widgets with different parents can be
    // compared in one space.
    return QRect(widget->mapTo(window.widget, QPoint(0, 0)), widget->size());
}

// A picture put over a run of blanks of a text shows in that text's gap.
bool PictureInGap(const Window& window, const ControlTemplate& a, QWidget* aWidget,
                  const ControlTemplate& b, QWidget* bWidget) {
    auto* label = qobject_cast<QLabel*>(bWidget);
    if (a.kind != ControlKind::Picture || b.kind != ControlKind::Static || !label) return false;
    const QString text = label->text();
    // The gap is the first run of two or more spaces. For "Name   x" it is characters 4 to 7. The
    // picture must start at or after the advance of "Name" and end before the advance of "Name
    // ", both measured from the label's left edge in the label's font.
    const auto start = text.indexOf(QStringLiteral("  "));
    if (start < 0) return false;
    auto end = start;
    while (end < text.size() && text[end] == QLatin1Char(' ')) ++end;
    const QFontMetrics metrics = label->fontMetrics();
    const QRect picture = RectInDialog(window, aWidget);
    const int left = RectInDialog(window, bWidget).left();
    return picture.left() >= left + metrics.horizontalAdvance(text.left(start)) &&
           picture.right() < left + metrics.horizontalAdvance(text.left(end));
}

}  // namespace

// True only for an edit that doesn't wrap and whose horizontal scroll bar isn't forced off.
bool ScrollsSideways(const Window& window, int id) {
    auto* edit = window.As<QPlainTextEdit>(id);
    return edit && edit->lineWrapMode() == QPlainTextEdit::NoWrap &&
           edit->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

// Gives 0 when the window has no widget.
int DotsPerInch(const Window& window) { return window.widget ? window.widget->logicalDpiX() : 0; }

std::vector<std::string> LayoutProblems(const Window& window) {
    std::vector<std::string> problems;
    std::vector<std::size_t> shown;
    const auto& controls = window.dialogTemplate.controls;
    for (std::size_t i = 0; i < controls.size() && i < window.controlsInOrder.size(); ++i) {
        QWidget* widget = window.controlsInOrder[i];
        // Null or hidden widgets are neither checked nor taken into the overlap test.
        if (!widget || widget->isHidden()) continue;
        shown.push_back(i);
        CheckOwnText(controls[i], widget, problems);
        if (auto* list = qobject_cast<QTableWidget*>(widget))
            CheckColumns(controls[i], list, problems);
        if (auto* tabs = qobject_cast<QTabBar*>(widget)) CheckTabs(controls[i], tabs, problems);
    }
    // Each unordered pair of shown controls is tested once. An overlap is excused when either
    // control is a picture lying in the other's text gap.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const std::size_t a = shown[i], b = shown[j];
            QWidget* aWidget = window.controlsInOrder[a];
            QWidget* bWidget = window.controlsInOrder[b];
            if (!RectInDialog(window, aWidget).intersects(RectInDialog(window, bWidget))) continue;
            if (PictureInGap(window, controls[a], aWidget, controls[b], bWidget) ||
                PictureInGap(window, controls[b], bWidget, controls[a], aWidget))
                continue;
            problems.push_back(Name(controls[a]) + " and " + Name(controls[b]) + " overlap");
        }
    }
    return problems;
}

}  // namespace ui::framework::backend
