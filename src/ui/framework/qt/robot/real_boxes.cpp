/*
 * Queues a call that runs as soon as the next event loop starts, which is the modal loop of the
 * box or chooser about to open. That call takes the active modal widget. It reports a message
 * box's icon, caption, widths and buttons to a callback and clicks the button whose role matches
 * the wanted answer. It reports a file chooser's visible texts and then rejects it.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "ui/framework/qt/qt_text.h"
#include "ui/framework/qt/title_bar.h"
#include "ui/framework/robot_backend.h"

// Real message boxes and choosers met by the robot: read, then answered. Each
// is handled from inside its own modal loop, the first thing that loop runs.
namespace ui::framework::backend {
namespace {

void RunInNextLoop(std::function<void()> call) {
    // A zero-delay timer fires on the next pass of whichever event loop runs first. When a modal
    // exec follows, that pass happens inside the modal loop.
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(call));
}

QMessageBox::ButtonRole RoleOf(support::MessageAnswer answer) {
    switch (answer) {
        case support::MessageAnswer::Yes:
            return QMessageBox::YesRole;
        case support::MessageAnswer::No:
            return QMessageBox::NoRole;
        case support::MessageAnswer::Ok:
            break;
    }
    // Ok maps to AcceptRole, the role ShowMessageBox gives its single warning button.
    return QMessageBox::AcceptRole;
}

std::string IconName(QMessageBox::Icon icon) {
    if (icon == QMessageBox::Warning) return "warning";
    if (icon == QMessageBox::Question) return "question";
    return "other";
}

SeenMessageBox ReadAndAnswer(QMessageBox& box, support::MessageAnswer answer) {
    SeenMessageBox seen;
    seen.found = true;
    seen.icon = IconName(box.icon());
    seen.caption = FromQt(box.windowTitle());
    seen.width = box.width();
    seen.captionWidth = CaptionBarWidth(box);
    QAbstractButton* target = nullptr;
    for (QAbstractButton* button : box.buttons()) {
        seen.buttons.push_back(FromQt(button->text()));
        // When several buttons share the role, the last one found is clicked.
        if (box.buttonRole(button) == RoleOf(answer)) target = button;
    }
    seen.answered = target != nullptr;
    if (target) {
        target->click();
    } else {
        // With no matching button the box is closed, and answered stays false.
        box.close();
    }
    return seen;
}

std::vector<std::string> VisibleTexts(const QFileDialog& chooser) {
    std::vector<std::string> texts;
    // Only visible buttons and labels with non-empty text are collected, in the order findChildren
    // gives them.
    for (const QWidget* widget : chooser.findChildren<QWidget*>()) {
        if (!widget->isVisible()) continue;
        QString text;
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            text = button->text();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
        if (!text.isEmpty()) texts.push_back(FromQt(text));
    }
    return texts;
}

}  // namespace

void AnswerNextMessageBox(support::MessageAnswer answer,
                          std::function<void(const SeenMessageBox&)> seen) {
    RunInNextLoop([answer, seen = std::move(seen)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // If no modal message box is active, the callback gets a default-constructed
        // SeenMessageBox.
        seen(box ? ReadAndAnswer(*box, answer) : SeenMessageBox{});
    });
}

void CancelNextChooser(std::function<void(const std::optional<std::vector<std::string>>&)> seen) {
    RunInNextLoop([seen = std::move(seen)] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!chooser) {
            // nullopt tells the callback that no file chooser was open.
            seen(std::nullopt);
            return;
        }
        seen(VisibleTexts(*chooser));
        chooser->reject();
    });
}

}  // namespace ui::framework::backend
