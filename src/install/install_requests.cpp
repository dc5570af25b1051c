/*
 * Decides before an install dialog opens whether a single plug-in's command installs the plug-in,
 * its whole group, or nothing, and builds the texts of the questions it asks. The registration
 * files are listed and read anew on every IsPluginRegistered call. ChoosePluginInstall calls each
 * question callback only when its branch is reached.
 */
#include "install/install_requests.h"

#include <vector>

#include "registration/config_pro.h"
#include "registration/registration_file.h"

namespace install {

bool IsPluginRegistered(const catalog::PluginRecord& record, std::string_view startDirectory) {
    std::vector<std::string> files;
    registration::FindRegistrationFiles(startDirectory, files);
    return registration::RegistrationFile::IsRegistered(files, record.plugin_name);
}

bool MustInstallWholeGroup(const catalog::PluginRecord& record) { return record.qun_isall != 0; }

std::string WholeGroupNotice(const catalog::PluginRecord& record) {
    return "插件群组“" + record.qun_desc + "”必须整体安装。";
}

std::string WholeGroupQuestion(const catalog::PluginRecord& record) {
    return WholeGroupNotice(record) + "\r\n是否继续安装？";
}

std::string RegisteredNotice(const catalog::PluginRecord& record) {
    return "插件“" + record.plugin_name + "”已经存在。";
}

std::string OverwriteQuestion(const catalog::PluginRecord& record) {
    return RegisteredNotice(record) + "\r\n是否覆盖？";
}

PluginInstallChoice ChoosePluginInstall(const catalog::PluginRecord& record,
                                        std::string_view startDirectory,
                                        const RecordQuestion& askWholeGroup,
                                        const RecordQuestion& confirmOverwrite) {
    // For a whole-group record the answer alone decides: the registration check and
    // confirmOverwrite are never reached.
    if (MustInstallWholeGroup(record))
        return askWholeGroup(record) ? PluginInstallChoice::InstallGroup
                                     : PluginInstallChoice::Nothing;
    // Because && stops early, confirmOverwrite is asked only for a registered plug-in; an
    // unregistered one installs without a question.
    if (IsPluginRegistered(record, startDirectory) && !confirmOverwrite(record))
        return PluginInstallChoice::Nothing;
    return PluginInstallChoice::InstallPlugin;
}

}  // namespace install
