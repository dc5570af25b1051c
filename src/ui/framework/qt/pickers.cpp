/*
 * Runs Qt file and folder choosers for the backend. It converts a Windows-style filter string into
 * a Qt filter, starts the dialog over the active window and gives back the chosen path in Windows
 * form, or nothing when the user cancels.
 */
#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include "platform/files.h"
#include "ui/framework/backend.h"
#include "ui/framework/qt/qt_text.h"

namespace ui::framework::backend {
namespace {

// "应用程序(*.exe)|*.exe|" becomes the Qt filter "应用程序 (*.exe)".
QString QtFilter(std::string_view windowsFilter) {
    const QStringList parts = ToQt(windowsFilter).split('|');
    QStringList filters;
    // Parts pair up as description then pattern. The empty part after a closing '|' has no
    // partner, so the loop drops it: "a|b|" splits into three parts and makes one filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) continue;
        QString description = parts[i];
        const qsizetype open = description.indexOf('(');
        // A pattern already in parentheses is cut from the description so it isn't shown twice. A
        // '(' at position 0 leaves the description whole.
        if (open > 0) description = description.left(open).trimmed();
        // Windows separates patterns with ';' and Qt with spaces, so "*.c;*.h" becomes "(*.c
        // *.h)".
        filters << description + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    }
    return filters.join(";;");
}

std::optional<std::string> WindowsForm(const QString& hostPath) {
    // Qt gives an empty path when the chooser is cancelled.
    if (hostPath.isEmpty()) return std::nullopt;
    return platform::files::ToWindowsPath(hostPath.toStdString());
}

}  // namespace

std::optional<std::string> ShowFileChooser(std::string_view filter,
                                           std::string_view defaultExtension,
                                           std::string_view initialName) {
    QFileDialog dialog(QApplication::activeWindow(), QString(), ToQt(initialName),
                       QtFilter(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QString suffix = ToQt(defaultExtension);
    // A leading dot is dropped, so ".txt" and "txt" give the same default suffix.
    if (suffix.startsWith('.')) suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(ToQt(initialName));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        return WindowsForm(dialog.selectedFiles().front());
    return std::nullopt;
}

std::optional<std::string> ShowFolderChooser(std::string_view title) {
    return WindowsForm(
        QFileDialog::getExistingDirectory(QApplication::activeWindow(), ToQt(title)));
}

}  // namespace ui::framework::backend
