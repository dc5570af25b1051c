/*
 * Reads registration blocks from lines already split out of a file: name lines open a block, key
 * lines carry values and end lines close it. BlockNameMatch is the single rule for locating a
 * block. HasBlock, BlockValue and ScanBlock all use it, and ScanBlock collects the first value of
 * each requested key from the block's body. Entry builds a RegistrationEntry from one scan over
 * all fourteen keys, keeping the java or exec fields only for the matching startup kind.
 * FindFirstEntry picks one entry across several files.
 */
#include "registration/block_grammar.h"

#include <algorithm>
#include <array>
#include <climits>

#include "registration/text_rules.h"
#include "support/ansi_case.h"

namespace registration::grammar {
namespace {

constexpr std::string_view kName = "name";
constexpr std::string_view kEnd = "end";

// The keys a record is read from, in the record's order.
enum Key {
    kStartup,
    kJavaAppClass,
    kJavaAppClasspath,
    kJavaAppStart,
    kJavaAppStop,
    kFailTol,
    kExecFile,
    kTextDir,
    kUnicodeEncoding,
    kDelayStart,
    kDescription,
    kAllowStop,
    kRevision,
    kInstanceId,
    kKeyCount
};

// Each Key enumerator indexes both this array and the array ScanBlock returns, so the two lists
// must keep the same order. The words are lower case because the header describes them being
// matched against the lowered line.
constexpr std::array<std::string_view, kKeyCount> kLowerKeys = {
    "startup",     "java_app_class", "java_app_classpath", "java_app_start",   "java_app_stop",
    "fail_tol",    "exec_file",      "text_dir",           "unicode_encoding", "delay_start",
    "description", "allow_stop",     "revision",           "#instance_id"};

// The line after the first name line of the block `name`, or lines.size().
std::size_t BlockBodyStart(const std::vector<std::string>& lines, const BlockNameMatch& name) {
    // Only the first matching name line counts as the block's start.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (name.Matches(lines[i])) return i + 1;
    }
    return lines.size();
}

// For each key, the value of its first key line between the block's name line
// and the first end line after it; name lines in between are skipped.
template <std::size_t N>
std::array<std::string, N> ScanBlock(const std::vector<std::string>& lines, std::string_view name,
                                     const std::array<std::string_view, N>& lowerKeys) {
    std::array<std::string, N> values;
    std::array<bool, N> found{};
    for (std::size_t i = BlockBodyStart(lines, BlockNameMatch(name)); i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Name lines are skipped rather than ending the scan, so a block without its end line runs
        // on into the next block's keys.
        if (IsNameLine(line)) continue;
        for (std::size_t k = 0; k < N; ++k) {
            // Each key keeps its first value; a later line with the same key does not overwrite
            // it.
            if (found[k]) continue;
            if (auto value = KeyValueOf(line, lowerKeys[k])) {
                values[k] = std::move(*value);
                found[k] = true;
            }
        }
        // The break comes after the key checks, so the end line itself is still offered to every
        // key not yet found.
        if (IsEndLine(line)) break;
    }
    return values;
}

bool IsLowered(std::string_view value, std::string_view lowerWord) {
    return support::AnsiLower(value) == lowerWord;
}

// The leading decimal digits; 0 when there are none, the largest value when
// they overflow.
std::int32_t LeadingNumber(std::string_view text) {
    std::int64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        number = number * 10 + (c - '0');
        // The check after each digit stops growth early: "99999999999" passes INT32_MAX at its
        // tenth digit and gives 2147483647, while "42abc" gives 42.
        if (number > INT32_MAX) return INT32_MAX;
    }
    return static_cast<std::int32_t>(number);
}

}  // namespace

bool IsNameLine(std::string_view line) { return StartsWithNoCase(line, kName); }

bool IsEndLine(std::string_view line) { return StartsWithNoCase(line, kEnd); }

std::string BlockNameOf(std::string_view nameLine) {
    // One character after the word is dropped whatever it is, then the rest is trimmed, so "name
    // abc" gives "abc".
    return TrimBlanks(DropPrefix(nameLine, kName.size() + 1));
}

std::optional<std::string> KeyValueOf(std::string_view line, std::string_view lowerKey) {
    // The line must be longer than the key so that a separator position exists; a bare "startup"
    // line gives nothing.
    if (line.size() <= lowerKey.size() || !StartsWithNoCase(line, lowerKey)) return std::nullopt;
    const char separator = line[lowerKey.size()];
    if (separator != ' ' && separator != '\t') return std::nullopt;
    return TrimBlanks(line.substr(lowerKey.size() + 1));
}

// The asked-for name is trimmed and lowered once. An empty key_ makes Matches false for every
// line.
BlockNameMatch::BlockNameMatch(std::string_view name)
    : key_(support::AnsiLower(TrimBlanks(name))) {}

bool BlockNameMatch::Matches(std::string_view line) const {
    return !key_.empty() && IsNameLine(line) &&
           support::AnsiLower(TrimBlanks(BlockNameOf(line))) == key_;
}

std::vector<std::string> BlockNames(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        if (IsNameLine(line)) names.push_back(BlockNameOf(line));
    }
    return names;
}

bool HasBlock(const std::vector<std::string>& lines, std::string_view name) {
    const BlockNameMatch match(name);
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return match.Matches(line); });
}

std::string BlockValue(const std::vector<std::string>& lines, std::string_view name,
                       std::string_view key) {
    // An empty name or key gives an empty value at once.
    if (name.empty() || key.empty()) return {};
    const std::string lowerKey = support::AnsiLower(key);
    const std::array<std::string_view, 1> keys = {lowerKey};
    // A one-key array reuses ScanBlock, so BlockValue and Entry read a block by the same rules.
    return ScanBlock(lines, name, keys)[0];
}

RegistrationEntry Entry(const std::vector<std::string>& lines, std::string_view name) {
    RegistrationEntry entry;
    // Without a matching block, the record is returned as default-constructed, its name not set.
    if (!HasBlock(lines, name)) return entry;
    auto values = ScanBlock(lines, name, kLowerKeys);
    entry.name = std::string(name);
    entry.startup = std::move(values[kStartup]);
    // startup is compared in lower case, so "Java" and "JAVA" both take the java fields. Any other
    // kind leaves both the java and the exec fields empty.
    const std::string kind = support::AnsiLower(entry.startup);
    if (kind == "java") {
        entry.java_app_class = std::move(values[kJavaAppClass]);
        entry.java_app_classpath = std::move(values[kJavaAppClasspath]);
        entry.java_app_start = std::move(values[kJavaAppStart]);
        entry.java_app_stop = std::move(values[kJavaAppStop]);
    } else if (kind == "dll" || kind == "spawn") {
        entry.exec_file = std::move(values[kExecFile]);
        entry.text_dir = std::move(values[kTextDir]);
    }
    entry.fail_tol = std::move(values[kFailTol]);
    entry.description = std::move(values[kDescription]);
    entry.revision = std::move(values[kRevision]);
    // unicode_encoding is on unless it is written as "false", in any case. delay_start and
    // allow_stop are on only when written as "true".
    entry.unicode_encoding = !IsLowered(values[kUnicodeEncoding], "false");
    entry.delay_start = IsLowered(values[kDelayStart], "true");
    entry.allow_stop = IsLowered(values[kAllowStop], "true");
    entry.instance_id = LeadingNumber(values[kInstanceId]);
    return entry;
}

bool FindFirstEntry(std::size_t fileCount,
                    const std::function<RegistrationEntry(std::size_t)>& entryOf,
                    RegistrationEntry& entry) {
    // With no files, entry is left untouched and the result is false.
    if (fileCount == 0) return false;
    RegistrationEntry last;
    for (std::size_t i = 0; i < fileCount; ++i) {
        last = entryOf(i);
        // The loop stops at the first file whose entry has a startup; otherwise last ends up as
        // the last file's entry.
        if (!last.startup.empty()) break;
    }
    entry = std::move(last);
    return !entry.startup.empty();
}

}  // namespace registration::grammar
