#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/process_snapshot.h"
#include "platform/processor.h"

// The few questions each operating system answers in its own way. The
// services around them (and their test seams) are written once; only these
// are implemented per system, in the *_posix.cpp and *_win32.cpp files.
namespace platform::native {

// Host path (UTF-8) of the running program's executable; empty when unknown.
std::string ExecutablePath();

// The local time now, to the millisecond.
clock::LocalTime LocalTimeNow();
// Seconds since 1970-01-01 00:00 UTC now, and the UTC calendar time of such
// a count (milliseconds 0).
std::int64_t UtcSecondsNow();
clock::LocalTime UtcTimeOf(std::int64_t seconds);

// The processor architecture of the machine, as the system reports it natively.
ProcessorArchitecture NativeProcessorArchitecture();

// The running processes; with `childrenOnly`, only the children of this process.
std::vector<processes::ProcessEntry> RunningProcesses(bool childrenOnly);

// This process, named as RunningProcesses names it.
processes::ProcessEntry CurrentProcess();

// The UTF-16 character that one GBK character (one byte below 0x100, or a
// lead and a trail byte) stands for in the system's code page 936, or 0 when
// the system maps it to none.
char16_t GbkCharacterToWide(std::string_view character);

}  // namespace platform::native
