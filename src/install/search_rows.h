#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/plugin_record.h"

// The rows of the search list: the catalogue's records beside whether each
// plug-in is registered in the environment's start directory.
namespace install {

inline constexpr std::string_view kRegisteredText = "已安装";
inline constexpr std::string_view kNoSearchResultsMessage = "没有检索到插件，请换个关键词试试。";

// For each record, whether its `plugin_name` is registered in the registration
// files of `startDirectory`. All false when the start directory fails the
// setup test (no config.pro or no first registration file).
std::vector<bool> RegisteredFlags(const catalog::PluginRecordList& records,
                                  std::string_view startDirectory);

// The status column of a row: kRegisteredText for a registered plug-in,
// "正在下载：n%" for one the catalogue reports downloading, else the record's
// own status.
std::string SearchStatusText(const catalog::PluginRecord& record, bool registered);

// The eleven column texts of row `index` (counted from 0): number from 1,
// group, display name, label, type, licence, whole group (是/否), version,
// likes, size and status.
inline constexpr std::size_t kSearchColumnCount = 11;
using SearchRowTexts = std::array<std::string, kSearchColumnCount>;
SearchRowTexts SearchRow(std::size_t index, const catalog::PluginRecord& record, bool registered);

}  // namespace install
