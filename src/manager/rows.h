#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/plugin_record.h"
#include "registration/config_pro.h"
#include "registration/registration_entry.h"

// The rows of the plug-in manager's list: every block registered in the
// registration files of a start directory, beside the catalogue's newest
// instance of the plug-in each block was installed from.
namespace manager {

// Why a start directory gives no rows, in the manager's own words.
inline constexpr std::string_view kManagerNoConfigProMessage = "起始位置下config.pro文件不存在";
inline constexpr std::string_view kManagerNoRegistrationFileMessage = "配置中protkdat文件不存在";

// The message that ends a refresh of the list whose start directory failed
// the setup test; empty for Ready.
std::string_view ManagerSetupMessage(registration::RegistrationSetup setup);

// The registered side of the rows, read from one reading of config.pro and
// one of each registration file. `setup` is the setup test of the start
// directory (registration::InspectRegistrationSetup); without Ready there are
// no rows and no registration file is read. `names` holds the block names of
// all files, file by file, duplicates kept; `entries[i]` is the entry found
// for `names[i]` (the first file's block with a startup, or the entry of the
// last file when none has one).
struct RegisteredRows {
    registration::RegistrationSetup setup = registration::RegistrationSetup::Ready;
    std::vector<std::string> names;
    std::vector<registration::RegistrationEntry> entries;
};

RegisteredRows ReadRegisteredRows(std::string_view startDirectory);

// Whether a row's entry is asked about in the catalogue: its block carries an
// instance id of 1 or more.
bool HasCatalogueInstance(const registration::RegistrationEntry& entry);

// Whether a row's record came from the catalogue (`plugin_id` above 0); the
// upgrade commands refuse other records with kUnrecognisedMessage.
bool IsRecognisedRecord(const catalog::PluginRecord& record);
inline constexpr std::string_view kUnrecognisedMessage = "无法识别该插件，请搜索安装";

inline constexpr std::string_view kUpgradableText = "可升级";
inline constexpr std::string_view kDisabledText = "已停用";

// The state of a row as read: Upgradable when the catalogue's version and
// the installed revision are both known and differ as texts (any difference,
// also an older catalogue version); otherwise Disabled for a found block (one
// with a startup) whose DELAY_START is TRUE; otherwise Plain. The upgrade
// commands decide by it, never by the text shown.
enum class RowState { Plain, Upgradable, Disabled };
RowState StateOf(const registration::RegistrationEntry& entry, const catalog::PluginRecord& record);

// The status column's text of a state: kUpgradableText, kDisabledText, empty.
std::string_view StateText(RowState state);

// The status column of a row as read: StateText of StateOf.
std::string StatusText(const registration::RegistrationEntry& entry,
                       const catalog::PluginRecord& record);

// The nine column texts of row `index` (counted from 0): number from 1, group,
// display name, block name, newest version, installed revision, likes, size
// and status.
inline constexpr std::size_t kManagerColumnCount = 9;
inline constexpr std::size_t kManagerStatusColumn = 8;
using ManagerRowTexts = std::array<std::string, kManagerColumnCount>;
ManagerRowTexts RowTexts(std::size_t index, const registration::RegistrationEntry& entry,
                         const catalog::PluginRecord& record);

}  // namespace manager
