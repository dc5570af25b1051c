/*
 * Parses a declared plug-in list and plans the steps that bring a seat to it. ReadListFileLines
 * gives the raw lines, ReadWantedPlugins drops comments and splits each into name and version, and
 * PlanSeat turns each wanted plug-in into one step through StepFor, then with pruning adds a
 * removal for each catalogue-installed row the list does not name. Names are matched with
 * AnsiEqualsNoCase throughout. `rows` is read by the same index as `entries`, and may be shorter.
 */
#include "manager/seat_plan.h"

#include <algorithm>

#include "manager/rows.h"
#include "registration/stdio_file_ex.h"
#include "support/ansi_case.h"
#include "support/gbk_text.h"

namespace manager {
namespace {

// Only spaces and tabs are stripped; "  a b\t" gives "a b", and an all-blank text gives empty.
std::string Trimmed(std::string text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The position of the first character `c` (ASCII) of GBK `text`, walking
// characters: '@' may be the second byte of a double-byte character.
std::size_t FindCharacter(std::string_view text, char c) {
    // Steps a whole character at a time, so a second byte equal to '#' or '@' is never taken for
    // the ASCII character.
    for (std::size_t at = 0; at < text.size(); at += support::GbkCharacterLength(text, at))
        if (text[at] == c) return at;
    return std::string::npos;
}

const catalog::PluginRecord* FindInCatalogue(const catalog::PluginRecordList& catalogue,
                                             std::string_view name) {
    // The first record with a matching name wins; later records of the same name are not seen.
    for (const catalog::PluginRecord& record : catalogue)
        if (support::AnsiEqualsNoCase(record.plugin_name, name)) return &record;
    return nullptr;
}

std::optional<std::size_t> FindRow(const std::vector<registration::RegistrationEntry>& entries,
                                   std::string_view name) {
    // The first matching row is used, so a repeated block name only ever resolves to its first
    // row.
    for (std::size_t row = 0; row < entries.size(); ++row)
        if (support::AnsiEqualsNoCase(entries[row].name, name)) return row;
    return std::nullopt;
}

bool IsWanted(const std::vector<WantedPlugin>& wanted, std::string_view name) {
    return std::any_of(wanted.begin(), wanted.end(), [name](const WantedPlugin& plugin) {
        return support::AnsiEqualsNoCase(plugin.name, name);
    });
}

SeatStep StepFor(const WantedPlugin& plugin,
                 const std::vector<registration::RegistrationEntry>& entries,
                 const catalog::PluginRecordList& rows,
                 const catalog::PluginRecordList& catalogue) {
    SeatStep step;
    step.name = plugin.name;
    const std::optional<std::size_t> row = FindRow(entries, plugin.name);
    if (row) {
        // The step carries the name as registered, not as written in the list.
        step.name = entries[*row].name;
        step.installed = entries[*row].revision;
    }
    // Installed as wanted: nothing to do, whatever the catalogue says.
    if (row && !plugin.version.empty() && step.installed == plugin.version) return step;
    const catalog::PluginRecord* offered = FindInCatalogue(catalogue, plugin.name);
    // A pinned version the catalogue does not offer gives Unavailable even when the plug-in is
    // registered.
    if (offered == nullptr || (!plugin.version.empty() && offered->version_no != plugin.version)) {
        step.action = SeatAction::Unavailable;
        step.wanted = plugin.version;
        return step;
    }
    step.record = *offered;
    step.wanted = offered->version_no;
    if (!row) {
        step.name = offered->plugin_name;
        step.action = SeatAction::Install;
        return step;
    }
    // The manager's rule for 可升级, on the row's own record.
    const bool upgradable = StateOf(entries[*row], *row < rows.size() ? rows[*row] : *offered) ==
                                RowState::Upgradable ||
                            (!plugin.version.empty() && step.installed != plugin.version);
    step.action = upgradable ? SeatAction::Upgrade : SeatAction::Keep;
    return step;
}

}  // namespace

// For example, " foo @ 1.2 # note" gives name "foo" and version "1.2"; "foo@" gives an empty
// version; "@1.0" has no name and is skipped.
std::vector<WantedPlugin> ReadWantedPlugins(const std::vector<std::string>& lines) {
    std::vector<WantedPlugin> wanted;
    for (std::string line : lines) {
        // The comment is cut before trimming, so blanks before the '#' go too.
        if (const std::size_t comment = FindCharacter(line, '#'); comment != std::string::npos)
            line.resize(comment);
        line = Trimmed(std::move(line));
        if (line.empty()) continue;
        WantedPlugin plugin;
        // Only the first '@' splits, and later ones stay in the version; without one, substr with
        // npos takes the whole line as the name.
        const std::size_t at = FindCharacter(line, '@');
        plugin.name = Trimmed(line.substr(0, at));
        if (at != std::string::npos) plugin.version = Trimmed(line.substr(at + 1));
        if (!plugin.name.empty()) wanted.push_back(std::move(plugin));
    }
    return wanted;
}

std::optional<std::vector<std::string>> ReadListFileLines(std::string_view path) {
    registration::CStdioFileEx file;
    if (!file.Open(path)) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (file.ReadString(line)) lines.push_back(line);
    // A read error discards the lines read so far, while reaching the end of the file returns
    // them.
    if (file.ReadFailed()) return std::nullopt;
    return lines;
}

std::vector<SeatStep> PlanSeat(const std::vector<WantedPlugin>& wanted,
                               const std::vector<registration::RegistrationEntry>& entries,
                               const catalog::PluginRecordList& rows,
                               const catalog::PluginRecordList& catalogue, bool prune) {
    std::vector<SeatStep> steps;
    for (const WantedPlugin& plugin : wanted)
        steps.push_back(StepFor(plugin, entries, rows, catalogue));
    // Without pruning, the steps are exactly one per wanted line, in list order.
    if (!prune) return steps;
    for (std::size_t row = 0; row < entries.size(); ++row) {
        const registration::RegistrationEntry& entry = entries[row];
        // Blocks without a catalogue instance, and names the list holds, are never removed.
        if (!HasCatalogueInstance(entry) || IsWanted(wanted, entry.name)) continue;
        // Only earlier removals can match here, since the wanted steps are never Remove, so a
        // repeated block name gets one removal.
        const bool planned = std::any_of(steps.begin(), steps.end(), [&entry](const SeatStep& s) {
            return s.action == SeatAction::Remove && support::AnsiEqualsNoCase(s.name, entry.name);
        });
        if (planned) continue;
        SeatStep step;
        step.name = entry.name;
        step.action = SeatAction::Remove;
        step.installed = entry.revision;
        // The record is copied only when `rows` covers this row; otherwise it stays empty.
        if (row < rows.size()) step.record = rows[row];
        steps.push_back(std::move(step));
    }
    return steps;
}

std::string_view SeatActionCode(SeatAction action) {
    switch (action) {
        case SeatAction::Install:
            return "install";
        case SeatAction::Upgrade:
            return "upgrade";
        case SeatAction::Keep:
            return "keep";
        case SeatAction::Remove:
            return "remove";
        case SeatAction::Unavailable:
            return "unavailable";
    }
    // Reached only for a value outside the enumerators, which gives an empty word.
    return {};
}

std::string_view SeatActionText(SeatAction action) {
    switch (action) {
        case SeatAction::Install:
            return "安装";
        case SeatAction::Upgrade:
            return "升级";
        case SeatAction::Keep:
            return "保留";
        case SeatAction::Remove:
            return "删除";
        case SeatAction::Unavailable:
            return "无法获得";
    }
    // As in SeatActionCode, an empty word comes only from a value outside the enumerators.
    return {};
}

}  // namespace manager
