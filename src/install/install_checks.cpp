#include "install/install_checks.h"

#include <string_view>

#include "install/install_paths.h"
#include "platform/codepage.h"
#include "platform/sha256.h"
#include "registration/registration_file.h"

namespace install {
namespace {

// Tab, CR and LF separate the lines and values of a registration text; every
// other control character would end up in the registration file. Second bytes
// of GBK characters are never below 0x40, so the bytes can be tested one by one.
bool HasControlCharacter(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t' && c != '\r' && c != '\n') || byte == 0x7f) return true;
    }
    return false;
}

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Whether a path value of a registration text, put after the plug-in's folder,
// names a place inside that folder: relative (no drive, no leading separator)
// and never climbing above its start. The path is walked in UTF-16, so a GBK
// character ending in the byte of '\' is never split.
bool StaysInsideFolder(std::string_view path) {
    const std::u16string wide = platform::codepage::ToWide(platform::codepage::CodePage::Gbk, path);
    if (!wide.empty() && IsSeparator(wide.front())) return false;
    int depth = 0;
    std::size_t start = 0;
    while (start <= wide.size()) {
        std::size_t end = start;
        while (end < wide.size() && !IsSeparator(wide[end])) ++end;
        const std::u16string_view part = std::u16string_view(wide).substr(start, end - start);
        if (part == u"..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != u".") {
            // A component Windows would not keep as written, or that names
            // another drive or stream.
            if (!IsUsableName(part)) return false;
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

InstallFault FolderNameFaultOf(std::string_view name) {
    switch (CheckFolderName(name)) {
        case FolderNameFault::None:
            return InstallFault::None;
        case FolderNameFault::Unusable:
            return InstallFault::UnusableFolderName;
        case FolderNameFault::TooLong:
            return InstallFault::FolderNameTooLong;
    }
    return InstallFault::UnusableFolderName;
}

}  // namespace

InstallFault CheckInstallRecord(const catalog::PluginRecord& record) {
    const InstallFault group = FolderNameFaultOf(record.qun_name);
    const InstallFault plugin = FolderNameFaultOf(record.plugin_name);
    if (group == InstallFault::UnusableFolderName || plugin == InstallFault::UnusableFolderName)
        return InstallFault::UnusableFolderName;
    if (group != InstallFault::None) return group;
    if (plugin != InstallFault::None) return plugin;
    if (HasControlCharacter(record.instance_protk)) return InstallFault::ControlCharacter;
    for (const std::string& path :
         registration::RegistrationFile::InstallBlockPaths(record.instance_protk))
        if (!StaysInsideFolder(path)) return InstallFault::PathOutsideFolder;
    if (!record.plugin_sha256.empty() && !platform::sha256::IsHexDigest(record.plugin_sha256))
        return InstallFault::MalformedHash;
    return InstallFault::None;
}

std::string QuotedPluginName(const catalog::PluginRecord& record) {
    return "插件“" + record.qun_name + "\\" + record.plugin_name + "”";
}

std::string InstallFaultMessage(InstallFault fault, const catalog::PluginRecord& record) {
    const std::string plugin = QuotedPluginName(record);
    switch (fault) {
        case InstallFault::None:
            return {};
        case InstallFault::UnusableFolderName:
            return plugin + "的名称不能用作文件夹名，安装已停止。";
        case InstallFault::FolderNameTooLong:
            return plugin + "的名称过长，不能用作文件夹名，安装已停止。";
        case InstallFault::ControlCharacter:
            return plugin + "的注册信息含有控制字符，安装已停止。";
        case InstallFault::PathOutsideFolder:
            return plugin + "的注册信息中的文件路径指向插件文件夹以外，安装已停止。";
        case InstallFault::MalformedHash:
            return plugin + "的SHA-256校验值格式错误，安装已停止。";
    }
    return {};
}

}  // namespace install
