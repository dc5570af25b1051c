#include "ui/installplugin.h"

#include <string>

#include "env/current_env.h"
#include "install/catalogue_downloads.h"
#include "install/install_reporter.h"
#include "install/install_worker.h"
#include "support/message_box.h"
#include "ui/framework/application.h"
#include "ui/templates/resource_ids.h"
#include "ui/templates/window_templates.h"

namespace ui {
namespace {

using namespace framework;
using catalog::PluginRecord;

constexpr const char* kStartingText = "正在创建下载线程...";

// "常用工具集-测量": how the window names the plug-in.
std::string GroupAndPlugin(const PluginRecord& record) {
    return record.qun_desc + "-" + record.plugin_desc;
}

// How the window ends once the worker has: with success, without it, or not
// at all (after a message the window stays open on its last texts).
int DialogResultOf(install::InstallOutcome outcome) {
    switch (outcome) {
        case install::InstallOutcome::Installed:
            return IDOK;
        case install::InstallOutcome::Aborted:
            return IDCANCEL;
        case install::InstallOutcome::Stopped:
            break;
    }
    return 0;
}

}  // namespace

// The worker's reports, carried out on the user-interface thread. Once the
// window is gone they are dropped.
class installplugin::Reports : public install::InstallReporter {
  public:
    explicit Reports(installplugin& window) : window_(window) {}

    void SetPhase(const std::string& text) override { SetText(IDC_INSTALL_PHASE, text); }
    void SetPercentText(const std::string& text) override { SetText(IDC_INSTALL_PERCENT, text); }
    void SetDetail(const std::string& text) override { SetText(IDC_INSTALL_DETAIL, text); }
    void SetProgress(int position) override {
        WhileOpen([&] { window_.ProgressSetPos(IDC_INSTALL_PROGRESS, position); });
    }
    void AppendLog(const std::string& text) override {
        WhileOpen([&] {
            const std::string log = window_.GetItemText(IDC_INSTALL_LOG) + text;
            window_.SetItemText(IDC_INSTALL_LOG, log);
            const int end = static_cast<int>(log.size());
            window_.SetEditSelection(IDC_INSTALL_LOG, end, end);
            window_.ScrollCaretIntoView(IDC_INSTALL_LOG);
        });
    }
    void ShowMessage(const std::string& text) override {
        WhileOpen([&] { support::ShowMessage(text); });
    }

  private:
    void SetText(int id, const std::string& text) {
        WhileOpen([&] { window_.SetItemText(id, text); });
    }
    void WhileOpen(const std::function<void()>& report) {
        SendToUi([&] {
            if (!window_.windowGone_) report();
        });
    }

    installplugin& window_;
};

installplugin::installplugin() : Dialog(InstallTemplate()) {
    MapCommand(IDC_INSTALL_CANCEL, &installplugin::OnCancel);
}

installplugin::~installplugin() {
    if (!worker_.joinable()) return;
    windowGone_ = true;
    if (!workerRunning_) {
        worker_.join();
        return;
    }
    // The window ended while the worker runs (the quit request): the worker
    // is asked to stop, and its reports are dropped until it has ended.
    install::InstallCancelRequested() = 1;
    RunWhileBusy([this] { worker_.join(); });
}

std::string installplugin::TitleFor(const PluginRecord& record) {
    return "正在安装 " + GroupAndPlugin(record) + " 插件";
}

bool installplugin::OnInitDialog() {
    Dialog::OnInitDialog();
    install::InstallCancelRequested() = 0;
    environment_ = env::CurrentEnv;
    if (!archives) archives = std::make_shared<install::CatalogueDownloads>();
    SetWindowText(TitleFor(record));
    SetItemText(IDC_INSTALL_PERCENT, "0%");
    SetItemText(IDC_INSTALL_PHASE, kStartingText);
    SetItemText(IDC_INSTALL_LOG, kStartingText);
    ProgressSetRange(IDC_INSTALL_PROGRESS, 0, 100);
    ProgressSetStep(IDC_INSTALL_PROGRESS, 1);
    ProgressSetPos(IDC_INSTALL_PROGRESS, 0);
    StartWorker();
    return true;
}

void installplugin::StartWorker() {
    workerRunning_ = true;
    worker_ = std::thread([this] {
        Reports reports(*this);
        const install::InstallOutcome outcome = install::InstallWorker(
            record, environment_, reports, *archives, install::InstallCancelRequested());
        SendToUi([this, outcome] { WorkerEnded(DialogResultOf(outcome)); });
    });
}

void installplugin::WorkerEnded(int result) {
    workerRunning_ = false;
    if (result != 0 && !windowGone_) EndDialog(result);
}

void installplugin::AskToCancel() {
    if (support::AskYesNo("插件“" + GroupAndPlugin(record) + "”正在安装。\r\n确定要取消吗？"))
        install::InstallCancelRequested() = 1;
}

// Enter, Esc, the close box and the cancel button: while the worker runs they
// ask the cancel question; once it has ended they close the window, never with
// success.
void installplugin::OnOK() { OnCancel(); }

void installplugin::OnCancel() {
    if (workerRunning_) {
        AskToCancel();
        return;
    }
    EndDialog(IDCANCEL);
}

}  // namespace ui
