#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_status.h"

// The seat log: every change made to a seat's environments, by the windows or
// by qvxctl, recovery included, as one line of config\qvx.log beside the
// module. The file is UTF-8 with a mark and CR LF line ends, one tab-separated
// line per change, so that it opens in Notepad and reads back in scripts. It
// is rotated at kSeatLogLimit, keeping one older file.
namespace install {

inline constexpr std::string_view kSeatLogName = "qvx.log";
inline constexpr std::string_view kOldSeatLogName = "qvx.old.log";
inline constexpr std::size_t kSeatLogLimit = 1024 * 1024;

// One change as logged. Texts are GBK, as everywhere in the program.
struct SeatLogEntry {
    std::string time;         // local time, ISO 8601: "2026-12-13T19:40:01"
    std::string program;      // "qvx" (the windows) or "qvxctl"
    std::string environment;  // the environment's name
    std::string plugin;
    std::string action;       // install|upgrade|remove|enable|disable|undo|finish
    std::string fromVersion;  // the version before, empty when none
    std::string toVersion;    // the version after, empty when none
    std::string outcome;      // ok|failed|cancelled
    std::string code;         // of a failure: its stable ASCII code
    std::string message;      // of a failure: what the user was told

    bool operator==(const SeatLogEntry&) const = default;
};

// The local time now as the log stamps it: "2026-12-13T19:40:01".
std::string TimeStampNow();

// Whether `text` is a time stamp or its start at the day or the minute:
// "2026-12-13", "2026-12-13T19:40", "2026-12-13T19:40:01".
bool IsTimeStampOrDay(std::string_view text);

// Module folder + "config\qvx.log", and the older file beside it.
std::string SeatLogPath();
std::string OldSeatLogPath(std::string_view logPath);

// Which program this is, for the log: "qvxctl" in qvxctl, else "qvx" (the
// windows run inside whichever program loaded them).
std::string SeatLogProgram();

// Adds one line to the log at `logPath`, crash-safely (a crash cuts at most
// this line; a line an earlier crash cut stays on a line of its own), under
// a lock of the log, after moving the log to the older file when the line
// would take it past `limit`.
platform::files::Status AppendToSeatLog(std::string_view logPath, const SeatLogEntry& entry,
                                        std::size_t limit = kSeatLogLimit);

// Logs one change into SeatLogPath(), stamped with the time now and this
// program. A log that cannot be written never stops a change: the change
// itself has already been told to the user.
void LogSeatChange(SeatLogEntry entry);

// The log as read: its changes, oldest first, and the number of lines that
// were not whole (a crash cut them) and were passed over.
struct SeatLogRead {
    std::vector<SeatLogEntry> entries;
    std::size_t brokenLines = 0;
};

// The older file, then the log at `logPath`; nothing when neither exists.
SeatLogRead ReadSeatLog(std::string_view logPath);

// The line of an entry (without its line end), and an entry of a line;
// nothing when the line is not whole.
std::string SeatLogLine(const SeatLogEntry& entry);
std::optional<SeatLogEntry> ParseSeatLogLine(std::string_view line);

}  // namespace install
