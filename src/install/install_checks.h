#pragma once

#include <string>

#include "catalog/plugin_record.h"

// What the install worker checks in a catalogue record before it downloads
// anything: the names that become folders and the registration text that
// becomes a block of the registration files.
namespace install {

enum class InstallFault {
    None,
    UnusableFolderName,  // `qun_name` or `plugin_name` cannot be a folder name
    FolderNameTooLong,   // ... because it is too long
    ControlCharacter,    // `instance_protk` holds a control character other than tab, CR, LF
    PathOutsideFolder,   // an EXEC_FILE or TEXT_DIR value is absolute or climbs out
    MalformedHash,       // `plugin_sha256` is given but is not 64 hex digits
};

// The first fault of the record, in the order above; None when it can be
// installed.
InstallFault CheckInstallRecord(const catalog::PluginRecord& record);

// "插件“<group>\<plug-in>”", as the worker's messages name a plug-in.
std::string QuotedPluginName(const catalog::PluginRecord& record);

// The message the worker shows for a fault (GBK); empty for None.
std::string InstallFaultMessage(InstallFault fault, const catalog::PluginRecord& record);

}  // namespace install
