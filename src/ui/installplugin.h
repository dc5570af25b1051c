#pragma once

#include <memory>
#include <thread>

#include "catalog/plugin_record.h"
#include "env/env_entry.h"
#include "install/archive_source.h"
#include "ui/framework/dialog.h"

namespace ui {

// The install progress window: installs one plug-in on a worker thread of its
// own and shows the worker's reports as they come. It ends with IDOK only
// when the worker's outcome is the plug-in installed, and with IDCANCEL when
// it is a cancelled or broken-off install, or when the user closes it after
// the worker stopped. While the worker runs, the cancel button and
// every way of closing the window (Enter, Esc, the close box) ask the cancel
// question; the window stays until the worker has ended, so that the worker
// never writes to a window or reads a record that is gone. Once the worker
// has ended, each of them closes the window.
class installplugin : public framework::Dialog {
  public:
    installplugin();
    // Waits for a worker that still runs (after a quit request), keeping the
    // windows answering meanwhile.
    ~installplugin() override;

    // The plug-in to install; the caller fills it before running the window.
    catalog::PluginRecord record;
    // Where its archive comes from; none: the catalogue's download.
    std::shared_ptr<install::ArchiveSource> archives;

    // "正在安装 " + group + "-" + plug-in + " 插件"
    static std::string TitleFor(const catalog::PluginRecord& record);
    // True from the window's opening until the worker has returned.
    bool IsWorkerRunning() const { return workerRunning_; }

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

  private:
    class Reports;

    // The cancel question; on yes the worker is asked to stop.
    void AskToCancel();
    void StartWorker();
    // On the user-interface thread, once the worker has returned: `result`
    // ends the window, 0 leaves it open.
    void WorkerEnded(int result);

    env::EnvEntry environment_;  // the current environment when the window opened
    bool workerRunning_ = false;
    bool windowGone_ = false;
    std::thread worker_;
};

}  // namespace ui
