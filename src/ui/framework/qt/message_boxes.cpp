#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSpacerItem>

#include "ui/framework/backend.h"
#include "ui/framework/qt/qt_text.h"
#include "ui/framework/qt/title_bar.h"

namespace ui::framework::backend {
namespace {

// The box as Ctrl+C copies it on Windows: caption, text and buttons between
// dashed lines.
QString CopiedText(const QMessageBox& box) {
    const QString rule = QString(27, u'-') + u'\n';
    QString buttons;
    for (const QAbstractButton* button : box.buttons())
        buttons += button->text().remove(u'&') + QStringLiteral("   ");
    return rule + box.windowTitle() + u'\n' + rule + box.text() + u'\n' + rule + buttons + u'\n' +
           rule;
}

void CopyOnCtrlC(QMessageBox& box) {
    auto* copy = new QShortcut(QKeySequence::Copy, &box);
    QObject::connect(copy, &QShortcut::activated, &box,
                     [&box] { QGuiApplication::clipboard()->setText(CopiedText(box)); });
}

// A box is never narrower than its caption needs: an empty row across the
// box's layout holds it that wide, so the box keeps it whenever it sizes
// itself anew.
void FitCaption(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    const QMargins margins = grid->contentsMargins();
    const int width = CaptionBarWidth(box) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

support::MessageAnswer ShowMessageBox(std::string_view caption, std::string_view text,
                                      support::MessageKind kind) {
    QString body = ToQt(text);
    body.replace("\r\n", "\n");
    QMessageBox box(
        kind == support::MessageKind::Question ? QMessageBox::Question : QMessageBox::Warning,
        ToQt(caption), body, QMessageBox::NoButton, QApplication::activeWindow());
    CopyOnCtrlC(box);
    FitCaption(box);
    if (kind == support::MessageKind::Warning) {
        box.addButton(QString::fromUtf16(u"确定"), QMessageBox::AcceptRole);
        box.exec();
        return support::MessageAnswer::Ok;
    }
    QAbstractButton* yes = box.addButton(QString::fromUtf16(u"是(&Y)"), QMessageBox::YesRole);
    box.addButton(QString::fromUtf16(u"否(&N)"), QMessageBox::NoRole);
    box.exec();
    return box.clickedButton() == yes ? support::MessageAnswer::Yes : support::MessageAnswer::No;
}

}  // namespace ui::framework::backend
