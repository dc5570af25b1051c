/*
 * The plug-in manager window. RefreshList reads the registered entries and their catalogue records
 * into ManagerEntries and ManagerRecords, FillRows draws them, and every context-menu command
 * finds its data by the selected row's index in those two vectors. Single-plug-in upgrades and
 * deletes write a status text and mark their row in changedRows_ rather than re-reading, so
 * upgrade all passes them over. Group upgrades and upgrade all read the whole list again. List
 * position, vector index and changedRows_ entries must agree: FillRows inserts rows in vector
 * order, and RefreshList clears changedRows_ whenever the vectors are replaced.
 */
#include "ui/myplugin.h"

#include <utility>

#include "env/current_env.h"
#include "install/group_install.h"
#include "install/install_requests.h"
#include "manager/actions.h"
#include "manager/list.h"
#include "manager/rows.h"
#include "manager/upgrade_all.h"
#include "registration/config_pro.h"
#include "support/message_box.h"
#include "ui/exhibition.h"
#include "ui/framework/application.h"
#include "ui/install_commands.h"
#include "ui/like_plugin.h"
#include "ui/loading.h"
#include "ui/manager_results.h"
#include "ui/plugin_list.h"
#include "ui/templates/resource_ids.h"
#include "ui/templates/window_templates.h"
#include "ui/window_sources.h"

namespace ui {
namespace {

using namespace framework;
using catalog::PluginRecord;

// Status texts are written by column number through kStatusColumn, so the status heading must stay
// at that index.
const ListColumn kColumns[] = {
    {"序号", Align::Right, 40}, {"组名", Align::Left, 70},     {"名称", Align::Left, 90},
    {"插件", Align::Left, 90},  {"最新版本", Align::Left, 60}, {"当前版本", Align::Left, 60},
    {"喜爱", Align::Right, 40}, {"大小", Align::Right, 70},    {"状态", Align::Left, 120},
};

// No bounds check here or in EntryOf: callers pass rows from SelectedRow, which has checked both
// vectors.
const PluginRecord& RecordOf(int row) { return ManagerRecords[static_cast<std::size_t>(row)]; }
const registration::RegistrationEntry& EntryOf(int row) {
    return ManagerEntries[static_cast<std::size_t>(row)];
}

// How a row is named in the upgrade-all question.
std::string DisplayName(std::size_t row) {
    // Falls back to the registered name when the catalogue record has no description, as for the
    // empty record.
    const std::string& name = ManagerRecords[row].plugin_desc;
    return name.empty() ? ManagerEntries[row].name : name;
}

// The group install of 全部升级: no overwrite question, the texts on the rows.
install::GroupInstallOutcome UpgradeWholeGroup(const PluginRecord& record,
                                               const StatusWriter& show) {
    // Always answers yes, so the group's registered plug-ins are overwritten without asking during
    // upgrade all.
    return RunGroupInstall(record, show, [](const PluginRecord&) { return true; });
}

}  // namespace

myplugin::myplugin() : Dialog(ManagerTemplate()) {
    // A right-click on a list row opens the context menu whose commands are mapped below.
    MapNotify(IDC_MYPLUGIN_LIST, Notify::RightClick, &myplugin::OnListRightClick);
    MapCommand(IDC_MYPLUGIN_REFRESH, &myplugin::OnRefresh);
    MapCommand(IDC_MYPLUGIN_UPGRADE_ALL, &myplugin::OnUpgradeAll);
    MapCommand(ID_MYPLUGIN_GROUP_INTRO, &myplugin::OnGroupIntro);
    MapCommand(ID_MYPLUGIN_PLUGIN_INTRO, &myplugin::OnPluginIntro);
    MapCommand(ID_MYPLUGIN_NEW_VERSION_NOTES, &myplugin::OnNewVersionNotes);
    MapCommand(ID_MYPLUGIN_UPGRADE_GROUP, &myplugin::OnUpgradeGroup);
    MapCommand(ID_MYPLUGIN_UPGRADE_PLUGIN, &myplugin::OnUpgradePlugin);
    MapCommand(ID_MYPLUGIN_ENABLE_PLUGIN, &myplugin::OnEnablePlugin);
    MapCommand(ID_MYPLUGIN_DISABLE_PLUGIN, &myplugin::OnDisablePlugin);
    MapCommand(ID_MYPLUGIN_DELETE_PLUGIN, &myplugin::OnDeletePlugin);
    MapCommand(ID_MYPLUGIN_LIKE_PLUGIN, &myplugin::OnLikePlugin);
}

bool myplugin::OnInitDialog() {
    Dialog::OnInitDialog();
    SetUpPluginList(*this, IDC_MYPLUGIN_LIST, kColumns);
    RefreshList();
    return true;
}

void myplugin::RefreshList() {
    const std::optional<install::Sources> sources = OpenWindowSources();
    if (!sources) return;
    // The notice is shown before the read and closed on each return path below; when window
    // sources are missing it is never shown.
    loading* notice = loading::Show(this);
    const env::EnvEntry environment = env::CurrentEnv;
    manager::ManagerList list;
    // The environment is copied first, so the whole read uses one snapshot; RunWhileBusy keeps the
    // windows painted during the catalogue requests.
    RunWhileBusy([&] { list = manager::ReadManagerList(sources->catalogue, environment); });
    // A setup message ends the refresh with ManagerEntries and ManagerRecords as they were.
    if (const std::string_view message = manager::ManagerSetupMessage(list.setup);
        !message.empty()) {
        loading::Close(notice);
        support::ShowMessage(message);
        return;
    }
    // Both vectors are replaced together, then changedRows_ is cleared because its indexes named
    // the old rows.
    ManagerEntries = std::move(list.entries);
    ManagerRecords = std::move(list.records);
    changedRows_.clear();
    FillRows();
    loading::Close(notice);
    // Per-item failures are shown one by one, after the notice has closed.
    for (const std::string& failure : list.failures) support::ShowMessage(failure);
}

void myplugin::FillRows() {
    ListDeleteAllRows(IDC_MYPLUGIN_LIST);
    // ManagerRecords is indexed by the entries' count, so it must be at least as long as
    // ManagerEntries.
    for (std::size_t d = 0; d < ManagerEntries.size(); ++d) {
        const manager::ManagerRowTexts texts =
            manager::RowTexts(d, ManagerEntries[d], ManagerRecords[d]);
        // Column 0 comes with the row insert; the other columns are set cell by cell.
        const int row = ListInsertRow(IDC_MYPLUGIN_LIST, static_cast<int>(d), texts[0]);
        for (std::size_t column = 1; column < texts.size(); ++column)
            ListSetCell(IDC_MYPLUGIN_LIST, row, static_cast<int>(column), texts[column]);
    }
}

std::optional<int> myplugin::SelectedRow() const {
    const int row = ListSelectedRow(IDC_MYPLUGIN_LIST);
    // Both vectors are checked, because a row past either one would index out of range in RecordOf
    // or EntryOf.
    if (row < 0 || static_cast<std::size_t>(row) >= ManagerRecords.size() ||
        static_cast<std::size_t>(row) >= ManagerEntries.size())
        return std::nullopt;
    return row;
}

void myplugin::OnListRightClick(const Notification& notification) {
    // Item -1 means the click hit no row, so no menu is shown.
    if (notification.item == -1) return;
    TrackPopupMenu(ManagerMenu(), 0, notification.screenX, notification.screenY);
}

void myplugin::OnRefresh() {
    // Rows are cleared first, so a refresh stopped by a setup message leaves the list empty.
    ListDeleteAllRows(IDC_MYPLUGIN_LIST);
    RefreshList();
}

void myplugin::ShowIntroPage(bool group) {
    const std::optional<int> row = SelectedRow();
    if (!row) return;
    const PluginRecord& record = RecordOf(*row);
    // A plugin_id of 0 or less marks a block the catalogue does not know, which has no pages to
    // show.
    if (record.plugin_id <= 0) {
        support::ShowMessage("无法识别该插件");
        return;
    }
    if (group)
        ShowGroupPage(record.qun_id);
    else
        ShowPluginPage(record.plugin_id);
}

void myplugin::OnGroupIntro() { ShowIntroPage(true); }

void myplugin::OnPluginIntro() { ShowIntroPage(false); }

void myplugin::OnNewVersionNotes() {
    const std::optional<int> row = SelectedRow();
    if (!row) return;
    const std::string& notes = RecordOf(*row).version_desc;
    // Empty notes are shown as 暂无信息.
    support::ShowMessage(notes.empty() ? std::string("暂无信息") : notes);
}

// The selected row when its plug-in can be upgraded from the catalogue and the
// registration files are in place; each refusal is told.
std::optional<int> myplugin::RowToUpgrade() const {
    const std::optional<int> row = SelectedRow();
    if (!row) return std::nullopt;
    if (!manager::IsRecognisedRecord(RecordOf(*row))) {
        support::ShowMessage(manager::kUnrecognisedMessage);
        return std::nullopt;
    }
    // The check runs on the current environment's spath; when it fails, nothing more is told here.
    if (!registration::CheckRegistrationSetup(env::CurrentEnv.spath)) return std::nullopt;
    return row;
}

void myplugin::OnUpgradeGroup() {
    const std::optional<int> row = RowToUpgrade();
    if (!row) return;
    // A copy, independent of ManagerRecords, which the refresh below replaces.
    const PluginRecord record = RecordOf(*row);
    const install::GroupInstallOutcome outcome = RunGroupInstall(
        record, CellWriter(*this, IDC_MYPLUGIN_LIST, *row, kStatusColumn), ConfirmOverwrite);
    // When no install ran (for example, the overwrite question was refused), the list is left as
    // it is; otherwise it is read again to show the new versions.
    if (!install::InstallsRan(outcome)) return;
    ListDeleteAllRows(IDC_MYPLUGIN_LIST);
    RefreshList();
}

void myplugin::OnUpgradePlugin() {
    const std::optional<int> row = RowToUpgrade();
    if (!row) return;
    const PluginRecord record = RecordOf(*row);
    switch (ChoosePluginInstall(record)) {
        case install::PluginInstallChoice::InstallGroup:
            // Goes through OnUpgradeGroup, which checks the selected row and the setup again
            // before the group install.
            OnUpgradeGroup();
            break;
        case install::PluginInstallChoice::InstallPlugin:
            // The row is marked whatever the install's outcome, and its status cell gets the final
            // text.
            changedRows_.insert(static_cast<std::size_t>(*row));
            ListSetCell(IDC_MYPLUGIN_LIST, *row, kStatusColumn,
                        install::FinalText(RunInstallDialog(record)));
            break;
        case install::PluginInstallChoice::Nothing:
            break;
    }
}

void myplugin::SetEnabled(bool enabled) {
    const std::optional<int> row = SelectedRow();
    // The change is made by the registered block's name, not by the catalogue record.
    if (!row || !registration::CheckRegistrationSetup(env::CurrentEnv.spath)) return;
    const manager::EnableResult result =
        manager::SetPluginEnabled(env::CurrentEnv, EntryOf(*row).name, enabled);
    // A failure whose message is empty is not shown.
    if (!result.done()) {
        if (const std::string message = manager::EnableFailureMessage(result); !message.empty())
            support::ShowMessage(message);
        return;
    }
    // Only the status text changes; the row is not marked, so upgrade all still considers it.
    ListSetCell(IDC_MYPLUGIN_LIST, *row, kStatusColumn,
                enabled ? manager::kEnabledText : manager::kDisabledNowText);
}

void myplugin::OnEnablePlugin() { SetEnabled(true); }

void myplugin::OnDisablePlugin() { SetEnabled(false); }

void myplugin::OnDeletePlugin() {
    const std::optional<int> row = SelectedRow();
    if (!row) return;
    const std::string name = EntryOf(*row).name;
    if (!support::AskYesNo(manager::DeleteQuestion(name))) return;
    // The delete uses the registered name together with the row's catalogue record.
    const install::RemovalResult result =
        manager::DeletePlugin(env::CurrentEnv, name, RecordOf(*row));
    // Only a completed removal marks the row; any other outcome leaves it for upgrade all.
    if (result.outcome == install::RemovalOutcome::Removed) {
        changedRows_.insert(static_cast<std::size_t>(*row));
        ListSetCell(IDC_MYPLUGIN_LIST, *row, kStatusColumn, manager::kDeletedText);
        return;
    }
    if (const std::string message = manager::DeleteFailureMessage(result); !message.empty())
        support::ShowMessage(message);
}

void myplugin::OnLikePlugin() {
    const std::optional<int> row = SelectedRow();
    if (!row) return;
    LikePlugin(*this, RecordOf(*row).plugin_id);
}

void myplugin::OnUpgradeAll() {
    // By the rows' state, whatever their status column shows now (启动成功
    // after enabling an older plug-in, say).
    std::vector<std::size_t> rows;
    std::vector<std::string> names;
    // rows and names grow together, so names[i] names rows[i] in the question.
    for (const std::size_t row : manager::UpgradableRows(ManagerEntries, ManagerRecords)) {
        if (changedRows_.count(row) != 0) continue;
        rows.push_back(row);
        names.push_back(DisplayName(row));
    }
    // When every upgradable row has been skipped, the user is told, and neither the setup check
    // nor the question runs.
    if (rows.empty()) {
        support::ShowMessage(manager::kNothingToUpgradeMessage);
        return;
    }
    if (!registration::CheckRegistrationSetup(env::CurrentEnv.spath)) return;
    if (!support::AskYesNo(manager::UpgradeAllQuestion(names))) return;

    manager::UpgradeAllSteps steps;
    // Each planned row's status cell is updated directly while the run proceeds.
    steps.setStatus = [this](std::size_t row, const std::string& text) {
        ListSetCell(IDC_MYPLUGIN_LIST, static_cast<int>(row), kStatusColumn, text);
    };
    // Single plug-ins go through the install dialog and whole groups through UpgradeWholeGroup, so
    // the run asks no overwrite questions.
    steps.installPlugin = RunInstallDialog;
    steps.installGroup = UpgradeWholeGroup;
    const manager::UpgradeAllResult result =
        manager::RunUpgradeAll(manager::PlanUpgradeAll(rows, ManagerRecords), steps);
    // The list is read again before the summary, which also clears changedRows_.
    ListDeleteAllRows(IDC_MYPLUGIN_LIST);
    RefreshList();
    support::ShowMessage(manager::UpgradeAllSummary(result.upgraded, result.notUpgraded));
}

}  // namespace ui
