/*
 * Keeps, for each mirror folder, the time of the newest signed index that an environment accepted,
 * and refuses an index older than that. The times live in a tab-separated text file in the start
 * folder. Every call rereads the whole file, and AcceptMirrorIndex rewrites it only when a newer
 * time is accepted. Folder keys are lower-cased and given a trailing separator, so different
 * spellings of one folder share an entry.
 */
#include "install/mirror_freshness.h"

#include <cstdio>
#include <map>
#include <optional>

#include "platform/clock.h"
#include "platform/decimal.h"
#include "platform/files.h"
#include "support/ansi_case.h"
#include "support/gbk_text.h"

namespace install {
namespace {

using Times = std::map<std::string, std::int64_t>;  // by folder, letter case folded

std::string TimesPath(std::string_view startFolder) {
    return support::WithTrailingSeparator(startFolder) + std::string(kMirrorTimesName);
}

// The same folder however it is spelt: letter case and a trailing separator.
std::string FolderKey(std::string_view folder) {
    return support::AnsiLower(support::WithTrailingSeparator(folder));
}

// The kept times; lines that are not "<seconds>\t<folder>" are passed over.
Times ReadTimes(std::string_view startFolder) {
    Times times;
    const std::optional<std::string> text = platform::files::ReadFile(TimesPath(startFolder));
    // A missing or unreadable file reads as no times, so every folder starts at 0.
    std::string_view rest = text ? std::string_view(*text) : std::string_view();
    while (!rest.empty()) {
        std::string_view line = rest.substr(0, rest.find('\n'));
        // This drops the line and its newline; on a last line with no newline, min keeps the
        // removal within what is left.
        rest.remove_prefix(std::min(rest.size(), line.size() + 1));
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::size_t tab = line.find('\t');
        // A line with no tab, or nothing after the tab, is skipped, as is one whose number does
        // not parse. A later line for the same folder overwrites an earlier one.
        if (tab == std::string_view::npos || tab + 1 == line.size()) continue;
        const std::optional<std::int64_t> seconds = platform::ParseDecimal64(line.substr(0, tab));
        if (seconds) times[std::string(line.substr(tab + 1))] = *seconds;
    }
    return times;
}

void WriteTimes(std::string_view startFolder, const Times& times) {
    std::string text;
    for (const auto& [folder, seconds] : times)
        text += std::to_string(seconds) + "\t" + folder + "\r\n";
    // The whole map is written back, so lines skipped on reading are dropped from the file.
    platform::files::ReplaceFile(TimesPath(startFolder), text);
}

}  // namespace

std::int64_t LastAcceptedIndexTime(std::string_view startFolder, std::string_view folder) {
    const Times times = ReadTimes(startFolder);
    const auto found = times.find(FolderKey(folder));
    return found == times.end() ? 0 : found->second;
}

std::string AcceptMirrorIndex(std::string_view startFolder, const catalog::ActiveMirror& mirror) {
    if (!mirror.isSigned) return {};
    Times times = ReadTimes(startFolder);
    // A folder seen for the first time gets 0, so any signed index is accepted for it. The
    // reference lets the new time be stored in place.
    std::int64_t& accepted = times[FolderKey(mirror.folder)];
    // Example: with 1700000000 kept, an index made at 1699999999 is refused, while one made at
    // 1700000000 is accepted without a write.
    if (mirror.index.made < accepted)
        return "镜像文件夹“" + mirror.folder + "”的镜像索引（生成于 " +
               IndexTimeText(mirror.index.made) + "）比本环境上次使用的（生成于 " +
               IndexTimeText(accepted) + "）更旧，可能被换回了旧的索引，不能使用。";
    if (mirror.index.made > accepted) {
        accepted = mirror.index.made;
        WriteTimes(startFolder, times);
    }
    return {};
}

std::string IndexTimeText(std::int64_t seconds) {
    const platform::clock::LocalTime utc = platform::clock::UtcTimeOf(seconds);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", utc.year, utc.month,
                  utc.day, utc.hour, utc.minute, utc.second);
    return text;
}

}  // namespace install
