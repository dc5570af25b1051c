/*
 * Glue between the UI and the install code: yes/no questions, the installplugin dialog for one
 * record, and group installs that report status through a callback. RunInstallDialog and
 * RunGroupInstall both get their sources from OpenWindowSources and give up when it returns none.
 * RunGroupInstall hands InstallGroup the status writer, the overwrite question and
 * RunInstallDialog as the step that installs each record.
 */
#include "ui/install_commands.h"

#include "env/current_env.h"
#include "install/group_install.h"
#include "support/message_box.h"
#include "ui/installplugin.h"
#include "ui/window_sources.h"

namespace ui {
namespace {

bool AskWholeGroup(const catalog::PluginRecord& record) {
    return support::AskYesNo(install::WholeGroupQuestion(record));
}

}  // namespace

bool ConfirmOverwrite(const catalog::PluginRecord& record) {
    return support::AskYesNo(install::OverwriteQuestion(record));
}

bool RunInstallDialog(const catalog::PluginRecord& record) {
    const std::optional<install::Sources> sources = OpenWindowSources();
    // With no sources, returns false, the same as a cancelled dialog.
    if (!sources) return false;
    installplugin window;
    window.record = record;
    window.archives = sources->archives;
    // True only when the dialog ends with IDOK.
    return window.DoModal() == framework::IDOK;
}

StatusWriter CellWriter(framework::Dialog& window, int listId, int row, int column) {
    // Captures the dialog by reference, so the writer must not be called after the dialog is gone.
    return [&window, listId, row, column](const std::string& text) {
        window.ListSetCell(listId, row, column, text);
    };
}

install::GroupInstallOutcome RunGroupInstall(const catalog::PluginRecord& record,
                                             const StatusWriter& show,
                                             const install::RecordQuestion& confirmOverwrite) {
    const std::optional<install::Sources> sources = OpenWindowSources();
    // No sources gives a default outcome.
    if (!sources) return {};
    install::GroupInstallSteps steps;
    steps.setStatus = show;
    steps.confirmOverwrite = confirmOverwrite;
    steps.runInstall = RunInstallDialog;
    const install::GroupInstallOutcome outcome =
        install::InstallGroup(sources->catalogue, record, env::CurrentEnv, steps);
    // The message appears only when InstallsRan finds that no install ran.
    if (!install::InstallsRan(outcome)) support::ShowMessage(install::kNoGroupRecordsMessage);
    return outcome;
}

install::PluginInstallChoice ChoosePluginInstall(const catalog::PluginRecord& record) {
    // Uses the current environment's spath, asking through AskWholeGroup and ConfirmOverwrite.
    return install::ChoosePluginInstall(record, env::CurrentEnv.spath, AskWholeGroup,
                                        ConfirmOverwrite);
}

}  // namespace ui
