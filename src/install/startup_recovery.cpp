#include "install/startup_recovery.h"

#include "install/change_recovery.h"
#include "install/environment_lock.h"
#include "support/temp_file_name.h"

namespace install {

std::vector<std::string> RecoverInterruptedWork(const env::EnvEntry& environment) {
    support::RemoveStaleDownloads();
    if (environment.ppath.empty()) return {};
    // A change another program is making right now is no interrupted one:
    // while it holds the environment, its journals are its own.
    const EnvironmentLock lock = LockEnvironment(environment, kNoWait);
    if (!lock) return {};
    return RecoverPluginFolders(environment.ppath);
}

std::string UnsettledChangesMessage(const std::vector<std::string>& folders) {
    if (folders.empty()) return {};
    std::string list;
    for (const std::string& folder : folders) list += "\r\n" + folder;
    return "以下插件上次未完成的更改暂时无法恢复：" + list +
           "\r\n请关闭正在使用这些插件文件的程序后，重新启动本工具。";
}

}  // namespace install
