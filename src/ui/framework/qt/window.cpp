/*
 * Builds a dialog's Qt window from its template and drives it afterwards. Building sets window
 * flags from the template style, applies the dialog font, measures its base units, fixes the size
 * in template units, creates one widget per template control, groups radio buttons exclusively and
 * centres the window on the primary screen. Later calls show, repaint, retitle and destroy the
 * window. RunModal runs the window in a nested event loop, which EndModal exits.
 */
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

#include "ui/framework/qt/qt_text.h"
#include "ui/framework/qt/qt_window.h"
#include "ui/framework/radio_groups.h"

namespace ui::framework::backend {
namespace {

Qt::WindowFlags WindowFlagsOf(const DialogTemplate& t) {
    // A window without a caption gets no title bar, so the minimise and maximise styles are
    // ignored.
    if (t.style & DialogStyle::NoCaption) return Qt::Dialog | Qt::FramelessWindowHint;
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (t.style & DialogStyle::MinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    if (t.style & DialogStyle::MaximizeBox) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

void CenterOnScreen(QWidget* window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

// The dialog base units of the dialog font.
void MeasureBaseUnits(Window& window, const QFont& font) {
    const QFontMetrics metrics(font);
    const QString alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // This is the average letter width rounded half up. A 312 px alphabet gives 312 / 26 = 12,
    // then (12 + 1) / 2 = 6.
    window.baseUnitX = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    window.baseUnitY = metrics.height();
}

void GroupRadioButtons(Window& window) {
    for (const std::vector<int>& ids : RadioGroups(window.dialogTemplate.controls)) {
        auto* group = new QButtonGroup(window.widget);
        group->setExclusive(true);
        for (int id : ids)
            if (auto* button = window.As<QAbstractButton>(id)) group->addButton(button);
    }
}

}  // namespace

WindowPtr CreateDialogWindow(const DialogTemplate& dialogTemplate, Window* owner,
                             WindowEvents& events) {
    WindowPtr window(new Window(dialogTemplate, events));
    QWidget* ownerWidget = owner ? owner->widget.data() : nullptr;
    auto* widget = new DialogWindow(*window, ownerWidget, WindowFlagsOf(dialogTemplate));
    window->widget = widget;
    // Closing only hides the widget; WindowDeleter deletes it.
    widget->setAttribute(Qt::WA_DeleteOnClose, false);
    widget->setWindowTitle(ToQt(dialogTemplate.caption));
    const QFont font = DialogFont();
    widget->setFont(font);
    // Base units must be measured before setFixedSize and control creation, since both convert
    // template units with them.
    MeasureBaseUnits(*window, font);
    widget->setFixedSize(
        window->ToPixels(0, 0, dialogTemplate.width, dialogTemplate.height).size());
    for (const ControlTemplate& control : dialogTemplate.controls) {
        QWidget* created = CreateControl(*window, control);
        window->controlsInOrder.push_back(created);
        // IDC_STATIC controls appear only in controlsInOrder. When an id repeats, the map keeps
        // the last widget made for it.
        if (control.id != IDC_STATIC) window->controls[control.id] = created;
    }
    // Runs after every control exists, so the lookups by id find the buttons.
    GroupRadioButtons(*window);
    // Runs after setFixedSize, so the centring uses the final size.
    CenterOnScreen(widget);
    return window;
}

void WindowDeleter::operator()(Window* window) const {
    // The QPointer is null once the widget has been destroyed, so only a live widget is hidden and
    // deleted.
    if (window->widget) {
        window->widget->hide();
        delete window->widget.data();
    }
    delete window;
}

void ShowDialogWindow(Window& window, bool show) {
    window.widget->setVisible(show);
    // Raising is skipped on the offscreen platform.
    if (show && QGuiApplication::platformName() != "offscreen") window.widget->raise();
}

bool IsDialogWindowVisible(const Window& window) {
    return window.widget && window.widget->isVisible();
}

void PaintNow(Window& window) {
    // Posted events are delivered and pending non-input events processed first, so the repaint
    // that follows draws the current state.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (window.widget) window.widget->repaint();
}

std::string Caption(const Window& window) { return FromQt(window.widget->windowTitle()); }

void SetCaption(Window& window, std::string_view caption) {
    window.widget->setWindowTitle(ToQt(caption));
}

void RunModal(Window& window, const std::function<void()>& shown,
              const std::function<bool()>& ended) {
    DialogWindow* widget = window.widget;
    widget->setWindowModality(Qt::ApplicationModal);
    widget->show();
    widget->activateWindow();
    shown();
    QEventLoop loop;
    // modalLoop points at a loop on this stack frame, so it is cleared before the function
    // returns.
    window.modalLoop = &loop;
    while (!ended()) loop.exec();
    window.modalLoop = nullptr;
}

void EndModal(Window& window) {
    if (window.modalLoop) window.modalLoop->exit(0);
}

}  // namespace ui::framework::backend
