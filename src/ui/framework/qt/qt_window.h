#pragma once

// Internal to the Qt backend: a dialog window and its controls as Qt widgets.

#include <QDialog>
#include <QPointer>
#include <map>
#include <vector>

#include "ui/framework/backend.h"

class QEventLoop;
class QMouseEvent;

namespace ui::framework::backend {

class DialogWindow;

struct Window {
    Window(const DialogTemplate& dialogTemplate, WindowEvents& events)
        : dialogTemplate(dialogTemplate), events(events) {}

    DialogTemplate dialogTemplate;
    WindowEvents& events;
    QPointer<DialogWindow> widget;
    std::vector<QWidget*> controlsInOrder;               // one per template control
    std::map<int, QWidget*> controls;                    // by id, IDC_STATIC ones left out
    std::map<int, std::vector<Align>> columnAlignments;  // list id -> per column
    int baseUnitX = 6, baseUnitY = 13;
    QEventLoop* modalLoop = nullptr;  // the modal loop running now, if any

    QWidget* Control(int id) const;
    template <class W>
    W* As(int id) const {
        return qobject_cast<W*>(Control(id));
    }
    QRect ToPixels(int x, int y, int width, int height) const;
    void Notify(int id, ::ui::framework::Notify code, int item = -1, QPoint screen = {});
};

// The top-level window of a dialog.
class DialogWindow : public QDialog {
  public:
    DialogWindow(Window& window, QWidget* parent, Qt::WindowFlags flags);
    Window& window() const { return window_; }

    void reject() override;
    void accept() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool ListMouse(QWidget* viewport, int listId, QMouseEvent* event);
    Window& window_;
};

// Makes the widget of a template control inside the window.
QWidget* CreateControl(Window& window, const ControlTemplate& control);

inline Qt::Alignment ToQtAlignment(Align align) {
    switch (align) {
        case Align::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case Align::Center:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case Align::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The dialog font and its dialog base units.
QFont DialogFont();

}  // namespace ui::framework::backend
