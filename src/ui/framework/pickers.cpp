#include "ui/framework/pickers.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>
#include <string>
#include <utility>

#include "platform/files.h"
#include "ui/framework/application.h"
#include "ui/framework/automation.h"
#include "ui/framework/qt_text.h"

namespace ui::framework {
namespace {

// "应用程序(*.exe)|*.exe|" becomes the Qt filter "应用程序 (*.exe)".
QString QtFilter(std::string_view windowsFilter) {
    const QStringList parts = ToQt(windowsFilter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) continue;
        QString description = parts[i];
        const qsizetype open = description.indexOf('(');
        if (open > 0) description = description.left(open).trimmed();
        filters << description + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    }
    return filters.join(";;");
}

std::optional<std::string> WindowsForm(const QString& hostPath) {
    if (hostPath.isEmpty()) return std::nullopt;
    return platform::files::ToWindowsPath(hostPath.toStdString());
}

}  // namespace

std::optional<std::string> ChooseFileToOpen(std::string_view filter,
                                            std::string_view defaultExtension,
                                            std::string_view initialName) {
    std::optional<std::string> chosen;
    const std::string copy(filter), extension(defaultExtension), name(initialName);
    SendToUi([&] {
        Initialize();
        if (Automation* automation = CurrentAutomation()) {
            PickerAnswer answer = automation->ChooseFile(copy, name);
            if (!answer.showReal) {
                chosen = std::move(answer.path);
                return;
            }
        }
        QFileDialog dialog(QApplication::activeWindow(), QString(), ToQt(name), QtFilter(copy));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        QString suffix = ToQt(extension);
        if (suffix.startsWith('.')) suffix.remove(0, 1);
        dialog.setDefaultSuffix(suffix);
        dialog.selectFile(ToQt(name));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = WindowsForm(dialog.selectedFiles().front());
    });
    return chosen;
}

std::optional<std::string> ChooseFolder(std::string_view title) {
    std::optional<std::string> chosen;
    const std::string copy(title);
    SendToUi([&] {
        Initialize();
        if (Automation* automation = CurrentAutomation()) {
            PickerAnswer answer = automation->ChooseFolder(copy);
            if (!answer.showReal) {
                chosen = std::move(answer.path);
                return;
            }
        }
        chosen = WindowsForm(
            QFileDialog::getExistingDirectory(QApplication::activeWindow(), ToQt(copy)));
    });
    return chosen;
}

}  // namespace ui::framework
