#pragma once

// Internal to the framework and its robot: the Qt side of a Dialog.

#include <QDialog>
#include <QPointer>
#include <map>
#include <string>
#include <vector>

#include "ui/framework/application.h"
#include "ui/framework/dialog.h"

class QEventLoop;
class QMouseEvent;
class QButtonGroup;

namespace ui::framework {

class DialogWindow;

struct ControlInfo {
    ControlTemplate source;
    QWidget* widget = nullptr;
};

struct Dialog::Impl {
    explicit Impl(Dialog& owner) : owner(owner) {}

    Dialog& owner;
    QPointer<DialogWindow> window;
    std::map<int, ControlInfo> controls;
    std::vector<QButtonGroup*> radioGroups;
    std::map<int, std::vector<Align>> columnAlignments;  // list id -> per column
    QEventLoop* loop = nullptr;
    bool modal = false;
    bool ended = false;
    int result = 0;
    int paintCount = 0;
    int baseUnitX = 6, baseUnitY = 13;
    int quietSignals = 0;  // >0 while code changes a control (no user notifications)

    QWidget* Control(int id) const;
    template <class W>
    W* As(int id) const {
        return qobject_cast<W*>(Control(id));
    }
    // The control `id` as a W for `operation`. A window without such a control
    // (or with one of another kind) is a problem told to the automation, and
    // the result is nullptr.
    template <class W = QWidget>
    W* Expect(int id, const char* operation) const {
        W* control = As<W>(id);
        if (!control && window) ReportWrongControl(id, operation);
        return control;
    }
    // Whether 0 <= index < count; otherwise a problem told to the automation.
    bool ExpectIndex(int id, const char* operation, const char* what, int index, int count) const;
    void ReportWrongControl(int id, const char* operation) const;
    void ReportProblem(const std::string& problem) const;
    ControlKind KindOf(int id) const;
    bool Create(Dialog* parent);
    void Destroy();
    void CreateControl(const ControlTemplate& control);
    void GroupRadioButtons();
    QRect ToPixels(int x, int y, int width, int height) const;
    void Notify(int id, ::ui::framework::Notify code, int item = -1, QPoint screen = {});
};

// The top-level window of a dialog.
class DialogWindow : public QDialog {
  public:
    DialogWindow(Dialog& dialog, QWidget* parent, Qt::WindowFlags flags);
    Dialog& dialog() const { return dialog_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  public:
    void reject() override;
    void accept() override;

  private:
    bool ListMouse(QWidget* viewport, int listId, QMouseEvent* event);
    Dialog& dialog_;
};

// Ends every running modal loop (the quit request).
void EndAllModalLoops();

// Code changing a control: user-only notifications stay quiet meanwhile.
class Quiet {
  public:
    explicit Quiet(Dialog::Impl& impl) : impl_(impl) { ++impl_.quietSignals; }
    ~Quiet() { --impl_.quietSignals; }

  private:
    Dialog::Impl& impl_;
};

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

// Every dialog that exists, oldest first.
const std::vector<Dialog*>& LiveDialogs();
void AddLiveDialog(Dialog* dialog);
void RemoveLiveDialog(Dialog* dialog);
// Modal loops running now, innermost last.
void AddRunningModal(Dialog::Impl* impl);
void RemoveRunningModal(Dialog::Impl* impl);
// The window of the innermost dialog running modally, or nullptr. A window made
// without an owner belongs to it, as a Windows dialog belongs to the active
// window, so that a window manager keeps it above that window.
QWidget* ActiveDialogWindow();

// Runs `call` on the user-interface thread and waits for it.
template <class F>
auto OnUiThread(F&& call) -> decltype(call()) {
    if (IsUiThread()) return call();
    if constexpr (std::is_void_v<decltype(call())>) {
        SendToUi([&] { call(); });
    } else {
        decltype(call()) result{};
        SendToUi([&] { result = call(); });
        return result;
    }
}

// The popup as a real Qt menu; returns the command chosen (0 for none).
int ExecMenu(const MenuPopup& popup, QPoint screen, QWidget* parent);

// The dialog font and its dialog base units.
QFont DialogFont();

}  // namespace ui::framework
