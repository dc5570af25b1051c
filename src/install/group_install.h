#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "catalog/catalogue.h"
#include "catalog/plugin_record.h"
#include "env/env_entry.h"
#include "install/install_requests.h"

// The install of a whole plug-in group: one install dialog after another, in
// the catalogue's order, with the texts the row's status column shows.
namespace install {

inline constexpr std::string_view kInstallingText = "正在安装";  // while the group installs
inline constexpr std::string_view kInstalledText = "安装完毕";   // every dialog ran to its end
inline constexpr std::string_view kCancelledText = "取消安装";   // a dialog ended without success
// Told by the window when the catalogue gave the group no records.
inline constexpr std::string_view kNoGroupRecordsMessage = "没有检索到插件群组。";

// kInstalledText when installed, kCancelledText otherwise.
std::string FinalText(bool installed);

// How a group install ended.
enum class GroupInstallOutcome {
    Installed,      // every install ran to its end (kInstalledText)
    Cancelled,      // an install did not succeed; the records after it were left alone
    NoRecords,      // the catalogue's answer held no records: nothing was installed
    RequestFailed,  // the request failed (the user was told) or its answer was unreadable
};

// Whether the group's records came and their installs ran: Installed or
// Cancelled.
bool InstallsRan(GroupInstallOutcome outcome);

// What the group install asks of the window.
struct GroupInstallSteps {
    // Writes a text into the row's status column.
    std::function<void(const std::string&)> setStatus;
    // ConfirmOverwrite: the overwrite question for a registered plug-in.
    RecordQuestion confirmOverwrite;
    // RunInstallDialog: installs one record; true when it was installed.
    RecordQuestion runInstall;
};

// Installs `records` one after another into the environment of
// `startDirectory`: a registered plug-in is installed only when
// `confirmOverwrite` agrees (otherwise the next record follows); the first
// install that does not succeed ends the run (Cancelled), and the records
// after it are left alone. Writes nothing into the status column.
GroupInstallOutcome InstallGroupRecords(const catalog::PluginRecordList& records,
                                        std::string_view startDirectory,
                                        const GroupInstallSteps& steps);

// The group install of the row record's group: the status column shows
// kInstallingText, the catalogue is asked for the group's records for the
// environment's bitness and Creo version (GetQunByID), they are installed by
// InstallGroupRecords, and the final text (FinalText) goes into the status
// column. Without records (NoRecords, RequestFailed) nothing is installed and
// the status column keeps kInstallingText: the window then tells
// kNoGroupRecordsMessage.
GroupInstallOutcome InstallGroup(const catalog::Catalogue& catalogue,
                                 const catalog::PluginRecord& record,
                                 const env::EnvEntry& environment, const GroupInstallSteps& steps);

}  // namespace install
