#pragma once

#include <functional>
#include <string>

#include "catalog/plugin_record.h"
#include "install/group_install.h"
#include "install/install_requests.h"
#include "ui/framework/dialog.h"

// The pieces the install and upgrade commands of the search window and the
// plug-in manager share: the questions, the install dialog run, and the group
// install shown in a list row's status column. The decisions themselves are
// the install layer's.
namespace ui {

// Asks "插件“<plugin_name>”已经存在。\r\n是否覆盖？"; true on Yes.
bool ConfirmOverwrite(const catalog::PluginRecord& record);

// Runs the install dialog modally on a copy of `record`; true when it ended
// with the plug-in installed.
bool RunInstallDialog(const catalog::PluginRecord& record);

// Where a group install writes its status texts: a cell of a list, or the
// cells of several rows.
using StatusWriter = std::function<void(const std::string&)>;

// Writes into cell (`row`, `column`) of list `listId` of `window`.
StatusWriter CellWriter(framework::Dialog& window, int listId, int row, int column);

// Installs the group of `record` into the current environment, one install
// dialog after another, a registered plug-in only when `confirmOverwrite`
// agrees (ConfirmOverwrite asks the user), writing "正在安装" and then the
// final text through `show`. When the catalogue gives the group no records
// the user is told "没有检索到插件群组。" and `show` keeps "正在安装".
install::GroupInstallOutcome RunGroupInstall(const catalog::PluginRecord& record,
                                             const StatusWriter& show,
                                             const install::RecordQuestion& confirmOverwrite);

// What a single plug-in's command goes on with in the current environment,
// after the setup check: the whole-group question (插件群组“…”必须整体安装…)
// for a group that must be installed whole, the overwrite question for a
// registered plug-in.
install::PluginInstallChoice ChoosePluginInstall(const catalog::PluginRecord& record);

}  // namespace ui
