// libFuzzer target: config\qvx.log, read by the seat log's reader
// (ReadSeatLog) and appended to (AppendToSeatLog).
//
// Input: byte 0 chooses the size limit of the append (small limits move the
// log to the older file first); the rest is the log's bytes as a crash, a
// hand edit or another program may have left them.
//
// Oracles:
// - every entry read writes back as a line that reads as the same entry;
// - an append keeps what was read: the entries before it come back in their
//   order (a line a crash cut short may come back whole, as the line ends
//   the append adds to it), followed by the appended entry;
// - the number of lines passed over never grows with an append.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "install/seat_log.h"
#include "platform/files.h"

namespace {

using install::SeatLogEntry;

SeatLogEntry Appended() {
    return {"2026-12-13T08:30:05", "qvxctl", "测试", "qvmeasure", "upgrade",
            "1.0",                 "1.2",    "failed", "in-use",  "文件正被使用"};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t limit = static_cast<std::uint8_t>(input[0]) * 16;
    const std::string log = fuzz::WindowsPath("qvx.log");
    platform::files::DeleteFile(install::OldSeatLogPath(log));
    fuzz::WriteHostFile("qvx.log", input.substr(1));

    const install::SeatLogRead before = install::ReadSeatLog(log);
    for (const SeatLogEntry& entry : before.entries) {
        const auto again = install::ParseSeatLogLine(install::SeatLogLine(entry));
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK_EQ(install::SeatLogLine(*again), install::SeatLogLine(entry));
    }

    FUZZ_CHECK(install::AppendToSeatLog(log, Appended(), limit).ok());
    const install::SeatLogRead after = install::ReadSeatLog(log);
    FUZZ_CHECK(after.brokenLines <= before.brokenLines);
    FUZZ_CHECK(after.entries.size() >= before.entries.size() + 1);
    FUZZ_CHECK(after.entries.size() <= before.entries.size() + 2);
    for (std::size_t i = 0; i < before.entries.size(); ++i)
        FUZZ_CHECK_EQ(install::SeatLogLine(after.entries[i]),
                      install::SeatLogLine(before.entries[i]));
    FUZZ_CHECK_EQ(install::SeatLogLine(after.entries.back()), install::SeatLogLine(Appended()));
    return 0;
}
