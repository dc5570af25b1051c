/*
 * The search window. RunSearch asks the catalogue for the keyword with the current environment's
 * bit and vb behind the loading notice, keeps the answer in SearchResults and fills the result
 * list, flagging each row as registered or not. Context-menu commands copy the selected row's
 * record from SearchResults and pass it to the shared page, like and install helpers. The buttons
 * open the manager, feedback and about windows modally, or run the environment action that the
 * owner supplied.
 */
#include "ui/search.h"

#include <string>
#include <vector>

#include "catalog/catalog_api.h"
#include "env/current_env.h"
#include "install/search_rows.h"
#include "support/message_box.h"
#include "ui/about.h"
#include "ui/exhibition.h"
#include "ui/install_commands.h"
#include "ui/like_plugin.h"
#include "ui/loading.h"
#include "ui/myplugin.h"
#include "ui/plugin_list.h"
#include "ui/question.h"
#include "ui/search_results.h"
#include "ui/templates/resource_ids.h"
#include "ui/templates/window_templates.h"
#include "ui/window_sources.h"

namespace ui {
namespace {

using namespace framework;
using catalog::PluginRecord;

// Eleven columns; status texts are written by number through kStatusColumn, so the status heading
// must stay at that index.
const ListColumn kColumns[] = {
    {"序号", Align::Right, 40}, {"组名", Align::Left, 70},  {"名称", Align::Left, 90},
    {"标签", Align::Left, 90},  {"类型", Align::Left, 40},  {"授权", Align::Left, 40},
    {"整装", Align::Right, 40}, {"版本", Align::Left, 60},  {"喜爱", Align::Right, 40},
    {"大小", Align::Right, 70}, {"状态", Align::Left, 120},
};

}  // namespace

search::search(SearchWindowActions actions)
    : Dialog(SearchTemplate()), actions_(std::move(actions)) {
    MapCommand(IDC_SEARCH_BUTTON, &search::RunSearch);
    MapNotify(IDC_RESULT_LIST, Notify::RightClick, &search::OnListRightClick);
    MapCommand(ID_GROUP_INTRO, &search::OnGroupIntro);
    MapCommand(ID_PLUGIN_INTRO, &search::OnPluginIntro);
    MapCommand(ID_LIKE_PLUGIN, &search::OnLikePlugin);
    MapCommand(ID_INSTALL_GROUP, &search::OnInstallGroup);
    MapCommand(ID_INSTALL_PLUGIN, &search::OnInstallPlugin);
    MapCommand(IDC_ENV_BUTTON, &search::OnEnvironment);
    MapCommand(IDC_MANAGE_BUTTON, &search::OnManage);
    MapCommand(IDC_FEEDBACK_BUTTON, &search::OnFeedback);
    MapCommand(IDC_ABOUT_BUTTON, &search::OnAbout);
}

bool search::OnInitDialog() {
    Dialog::OnInitDialog();
    // The template title is kept so that ShowWhereFrom can rebuild the title from it on each
    // search instead of stacking suffixes.
    title_ = GetWindowText();
    SetUpPluginList(*this, IDC_RESULT_LIST, kColumns);
    RunSearch();
    return true;
}

void search::RunSearch() {
    const std::string key = GetItemText(IDC_SEARCH_KEYWORD);
    // Environment values are read once before the request, so the search uses a single snapshot.
    const int bit = env::CurrentEnv.bit;
    const std::string vb = env::CurrentEnv.vb;
    const std::optional<install::Sources> sources = OpenWindowSources();
    if (!sources) return;
    // The title is set before the request, so it names the mirror even when the search fails.
    ShowWhereFrom(sources->catalogue);
    std::vector<PluginRecord> records;
    bool parsed = false;
    loading::RunBehind(*this, [&] {
        parsed = catalog::CatalogApi::Search(sources->catalogue, key, bit, vb, records);
    });
    // An answer that could not be read (a failed request) keeps the last results.
    if (parsed) SearchResults = std::move(records);
    // The check is on SearchResults, so after a failed request the earlier results are drawn
    // again; only an empty store is reported.
    if (SearchResults.empty()) {
        support::ShowMessage(install::kNoSearchResultsMessage);
        return;
    }
    FillResultList();
}

void search::ShowWhereFrom(const catalog::Catalogue& catalogue) {
    const catalog::ActiveMirror* mirror = catalogue.Mirror();
    // With a mirror the title becomes "<title> - 镜像文件夹 <folder>"; without one, the plain saved
    // title.
    SetWindowText(mirror ? title_ + " - 镜像文件夹 " + mirror->folder : title_);
}

void search::FillResultList() {
    // One flag per result, indexed like SearchResults, checked against the current environment's
    // spath.
    const std::vector<bool> registered =
        install::RegisteredFlags(SearchResults, env::CurrentEnv.spath);
    ListDeleteAllRows(IDC_RESULT_LIST);
    for (size_t i = 0; i < SearchResults.size(); ++i) {
        const install::SearchRowTexts cells =
            install::SearchRow(i, SearchResults[i], registered[i]);
        const int row = ListInsertRow(IDC_RESULT_LIST, static_cast<int>(i), cells[0]);
        for (size_t column = 1; column < cells.size(); ++column)
            ListSetCell(IDC_RESULT_LIST, row, static_cast<int>(column), cells[column]);
    }
}

std::optional<PluginRecord> search::SelectedRecord() const {
    const int row = ListSelectedRow(IDC_RESULT_LIST);
    // A copy is returned, so a command keeps its record even if a later search replaces
    // SearchResults.
    if (row < 0 || static_cast<size_t>(row) >= SearchResults.size()) return std::nullopt;
    return SearchResults[static_cast<size_t>(row)];
}

void search::OnListRightClick(const Notification& notification) {
    // Item -1 means the click hit no row, so no menu is shown.
    if (notification.item == -1) return;
    TrackPopupMenu(SearchMenu(), 0, notification.screenX, notification.screenY);
}

void search::OnGroupIntro() {
    const std::optional<PluginRecord> record = SelectedRecord();
    if (!record) return;
    ShowGroupPage(record->qun_id);
    // The results are searched again with the current keyword once the group page returns.
    RunSearch();
}

void search::OnPluginIntro() {
    const std::optional<PluginRecord> record = SelectedRecord();
    if (!record) return;
    ShowPluginPage(record->plugin_id);
}

void search::OnLikePlugin() {
    const std::optional<PluginRecord> record = SelectedRecord();
    if (!record) return;
    LikePlugin(*this, record->plugin_id);
}

// The list is not filled again afterwards: the installed state shows at the
// next search.
void search::OnInstallGroup() {
    const std::optional<PluginRecord> record = SelectedRecord();
    // Unlike the manager, this calls the setup check without a path.
    if (!record || !registration::CheckRegistrationSetup()) return;
    RunGroupInstall(
        *record,
        CellWriter(*this, IDC_RESULT_LIST, ListSelectedRow(IDC_RESULT_LIST), kStatusColumn),
        ConfirmOverwrite);
}

void search::OnInstallPlugin() {
    const std::optional<PluginRecord> record = SelectedRecord();
    if (!record || !registration::CheckRegistrationSetup()) return;
    switch (ChoosePluginInstall(*record)) {
        case install::PluginInstallChoice::InstallGroup:
            // Goes through OnInstallGroup, which reads the selection again and repeats the setup
            // check.
            OnInstallGroup();
            break;
        case install::PluginInstallChoice::InstallPlugin:
            // The dialog's result is not used, and the row's status cell is left unchanged.
            RunInstallDialog(*record);
            break;
        case install::PluginInstallChoice::Nothing:
            break;
    }
}

void search::OnEnvironment() {
    // The environment action is optional; without one the button does nothing.
    if (actions_.environment) actions_.environment();
}

void search::OnManage() {
    myplugin manager;
    // The manager runs modally; the search list is not refreshed when it closes.
    manager.DoModal();
}

void search::OnFeedback() {
    question form;
    form.DoModal();
}

void search::OnAbout() {
    about box;
    box.DoModal();
}

}  // namespace ui
