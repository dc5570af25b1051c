#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "catalog/plugin_record.h"

// What the install and upgrade commands decide before an install dialog
// opens, without windows. The windows ask the questions and run the dialogs
// through the callbacks they pass in. Before any of this the commands run
// registration::CheckRegistrationSetup on the environment's start directory.
namespace install {

// Whether the record's plug-in (its `plugin_name`) is registered in one of the
// registration files of `startDirectory`. The list and the files are read
// anew on every call, so a plug-in installed a moment ago counts.
bool IsPluginRegistered(const catalog::PluginRecord& record, std::string_view startDirectory);

// Whether the catalogue wants the record's group installed whole (`qun_isall`
// not 0): a single plug-in of it is only installed with its group.
bool MustInstallWholeGroup(const catalog::PluginRecord& record);

// "插件群组“<qun_desc>”必须整体安装。", the first line of WholeGroupQuestion.
std::string WholeGroupNotice(const catalog::PluginRecord& record);

// "插件群组“<qun_desc>”必须整体安装。\r\n是否继续安装？"
std::string WholeGroupQuestion(const catalog::PluginRecord& record);

// "插件“<plugin_name>”已经存在。", the first line of OverwriteQuestion.
std::string RegisteredNotice(const catalog::PluginRecord& record);

// "插件“<plugin_name>”已经存在。\r\n是否覆盖？", the question of ConfirmOverwrite.
std::string OverwriteQuestion(const catalog::PluginRecord& record);

// A question put to the user about a record: true for Yes.
using RecordQuestion = std::function<bool(const catalog::PluginRecord&)>;

// What a single plug-in's install or upgrade command goes on with.
enum class PluginInstallChoice {
    InstallGroup,   // the user agreed to install the whole group instead
    InstallPlugin,  // run the install dialog on the record
    Nothing,        // the user said No to one of the questions
};

// The decision of a single plug-in's command, after the setup check: a
// plug-in of a group that must be installed whole asks `askWholeGroup`
// (WholeGroupQuestion) and goes no further; a registered plug-in asks
// `confirmOverwrite` (OverwriteQuestion).
PluginInstallChoice ChoosePluginInstall(const catalog::PluginRecord& record,
                                        std::string_view startDirectory,
                                        const RecordQuestion& askWholeGroup,
                                        const RecordQuestion& confirmOverwrite);

}  // namespace install
