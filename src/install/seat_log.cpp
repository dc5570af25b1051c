/*
 * Writes and reads the seat log as tab-separated lines of ten fields. SeatLogLine makes an entry
 * into one GBK line, which is converted to UTF-8 and appended by AppendToSeatLog under a lock file
 * in the log's folder. ReadSeatLog reads the older file, then the current one, converts each line
 * back from UTF-8 and parses it, counting the lines it cannot parse.
 */
#include "install/seat_log.h"

#include <array>
#include <cstdio>
#include <utility>

#include "install/environment_lock.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/module.h"
#include "support/ansi_case.h"
#include "support/gbk_text.h"
#include "support/module_folder.h"
#include "support/text_encoding.h"

namespace install {
namespace {

namespace files = platform::files;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kSeatLogLockName = "~qvx.log.lock";
constexpr std::size_t kFieldCount = 10;
// Another writer's append takes a moment; a log is never worth a long wait.
constexpr unsigned kLockWaitMilliseconds = 5000;

}  // namespace

std::string TimeStampNow() {
    const platform::clock::LocalTime now = platform::clock::Now();
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d", now.year, now.month,
                  now.day, now.hour, now.minute, now.second);
    return text.data();
}

bool IsTimeStampOrDay(std::string_view text) {
    constexpr std::string_view shape = "0000-00-00T00:00:00";
    // Only the three lengths of a day, a minute and a full stamp pass; the loop then compares that
    // many characters of the shape.
    if (text.size() != 10 && text.size() != 16 && text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A '0' in the shape takes any digit and every other character must match exactly, so only
        // the form is checked, not ranges: "2026-13-45" passes.
        if (shape[i] == '0' ? !digit : text[i] != shape[i]) return false;
    }
    return true;
}

namespace {

// A field stays in its column: tabs and line breaks in it become blanks.
std::string Field(std::string_view text) {
    std::string field(text);
    for (char& c : field)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return field;
}

std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Each tab ends a field: n tabs give n + 1 fields, an empty line gives one empty field, and a
    // final tab gives a final empty one.
    for (std::size_t tab = line.find('\t'); tab != std::string_view::npos;
         tab = line.find('\t', start)) {
        fields.emplace_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.emplace_back(line.substr(start));
    return fields;
}

// The lines of a log file's text; whether its last line was cut short (no
// line end) is the second value.
std::pair<std::vector<std::string_view>, bool> Lines(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // A tail without a line feed is dropped from the lines and reported as cut short.
        if (end == std::string_view::npos) return {std::move(lines), true};
        std::string_view line = text.substr(0, end);
        // One carriage return is stripped, so lines ending in CR LF and in LF alone both read.
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end + 1);
    }
    return {std::move(lines), false};
}

void ReadInto(std::string_view path, SeatLogRead& read) {
    const std::optional<std::string> text = files::ReadFile(path);
    if (!text) return;
    const auto [lines, cutShort] = Lines(*text);
    if (cutShort) ++read.brokenLines;
    for (std::string_view line : lines) {
        if (line.empty()) continue;
        std::string gbk(line);
        // The file is UTF-8 but entries hold GBK, so each line is converted before parsing.
        support::Utf8ToAnsi(gbk);
        if (auto entry = ParseSeatLogLine(gbk))
            read.entries.push_back(std::move(*entry));
        else
            ++read.brokenLines;
    }
}

// The bytes one append adds: the mark of a new file, a line end after a
// line a crash cut short, and the line.
std::string AppendedBytes(const std::optional<std::string>& existing, std::string_view utf8Line) {
    std::string bytes;
    // A missing or empty file gets the mark first; a file whose last line has no line end gets CR
    // LF first, so the new line starts on a line of its own.
    if (!existing || existing->empty())
        bytes += kByteOrderMark;
    else if (!existing->ends_with('\n'))
        bytes += kLineEnd;
    return bytes + std::string(utf8Line) + std::string(kLineEnd);
}

}  // namespace

std::string SeatLogPath() {
    const std::string module = support::GetModuleFolder();
    if (module.empty()) return {};
    return module + "config\\" + std::string(kSeatLogName);
}

std::string OldSeatLogPath(std::string_view logPath) {
    return std::string(support::FolderPart(logPath)) + std::string(kOldSeatLogName);
}

std::string SeatLogProgram() {
    const std::string executable = support::AnsiLower(platform::ExecutableHostPath());
    const std::size_t slash = executable.find_last_of("/\\");
    const std::string name = executable.substr(slash == std::string::npos ? 0 : slash + 1);
    // The name is compared lowercased: C:\Tools\QVXCTL.EXE gives "qvxctl.exe" and so "qvxctl"; any
    // other program is "qvx".
    return name == "qvxctl" || name == "qvxctl.exe" ? "qvxctl" : "qvx";
}

std::string SeatLogLine(const SeatLogEntry& entry) {
    const std::array<const std::string*, kFieldCount> fields = {
        &entry.time,        &entry.program,   &entry.environment, &entry.plugin, &entry.action,
        &entry.fromVersion, &entry.toVersion, &entry.outcome,     &entry.code,   &entry.message};
    std::string line;
    for (const std::string* field : fields) {
        if (field != fields.front()) line += '\t';
        line += Field(*field);
    }
    return line;
}

std::optional<SeatLogEntry> ParseSeatLogLine(std::string_view line) {
    std::vector<std::string> fields = SplitFields(line);
    // Exactly ten fields are needed, and the first must be a full 19-character stamp; a day or a
    // minute alone does not make a line.
    if (fields.size() != kFieldCount || fields[0].size() != 19 || !IsTimeStampOrDay(fields[0]))
        return std::nullopt;
    return SeatLogEntry{std::move(fields[0]), std::move(fields[1]), std::move(fields[2]),
                        std::move(fields[3]), std::move(fields[4]), std::move(fields[5]),
                        std::move(fields[6]), std::move(fields[7]), std::move(fields[8]),
                        std::move(fields[9])};
}

files::Status AppendToSeatLog(std::string_view logPath, const SeatLogEntry& entry,
                              std::size_t limit) {
    // The log's folder is the module's config\ folder, which is never made here.
    const std::string folder = support::WithoutTrailingSeparator(support::FolderPart(logPath));
    if (!files::IsDirectory(folder)) return files::Status(files::FailureKind::NotFound, 0, folder);
    const EnvironmentLock lock =
        LockFile(folder + "\\" + std::string(kSeatLogLockName), kLockWaitMilliseconds);
    // A lock not taken within five seconds returns InUse on the log and writes nothing.
    if (!lock) return files::Status(files::FailureKind::InUse, 0, logPath);
    std::optional<std::string> existing = files::ReadFile(logPath);
    const std::string line = support::ToUtf8(SeatLogLine(entry));
    // The limit counts the existing bytes, the line and its line end: with the 1 MiB limit,
    // 1048500 bytes plus an 80-byte line plus 2 gives 1048582, which is over 1048576, so the log
    // is renamed first.
    if (existing && existing->size() + line.size() + kLineEnd.size() > limit) {
        if (files::Status moved = files::Rename(logPath, OldSeatLogPath(logPath)); !moved)
            return moved;
        files::SyncFolder(folder);
        existing.reset();
    }
    return files::AppendToFile(logPath, AppendedBytes(existing, line));
}

void LogSeatChange(SeatLogEntry entry) {
    const std::string path = SeatLogPath();
    if (path.empty()) return;
    // The caller's time and program are always replaced.
    entry.time = TimeStampNow();
    entry.program = SeatLogProgram();
    // The status is dropped, so a failed append is not reported to the caller.
    AppendToSeatLog(path, entry);
}

SeatLogRead ReadSeatLog(std::string_view logPath) {
    SeatLogRead read;
    // The older file comes first, so entries run oldest first; a missing file adds nothing.
    ReadInto(OldSeatLogPath(logPath), read);
    ReadInto(logPath, read);
    return read;
}

}  // namespace install
