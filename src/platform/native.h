#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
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

// This process's id, as the system numbers its processes.
long CurrentProcessId();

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

// ---- replacing a file -------------------------------------------------------
// files::ReplaceFile takes the same steps on every system (files_replace.cpp);
// these are the steps each system takes in its own way. A `name` is the
// system's own form of a path in UTF-8 (the host path, or on Windows the wide
// path): a replace's temporary names are made from it.

// Why `path` may not be replaced, with the system's own code: a path the
// system cannot name, a file with the read-only attribute, or no plain file
// in its place. When it may, `name` gets the path's system name.
files::Status CheckReplaceable(std::string_view path, std::string& name);

struct NewFile {
    std::unique_ptr<files::Stream> stream;  // nothing when it was not created
    bool nameTaken = false;                 // something stood at the name already
    int error = 0;                          // the system's code when it was not created
};
// Creates a file for writing at `name`, only where nothing stands yet.
NewFile CreateNewFile(const std::string& name);

// Gives the file `temporary` the permissions of the file `target`, when that
// exists, so that a replaced file keeps who may read and write it (POSIX mode
// bits; a Windows file has none that a rename would lose). The failure names
// `path`.
files::Status KeepPermissions(const std::string& target, const std::string& temporary,
                              std::string_view path);

// Renames the file `temporary` over the file `target`; the failure names `path`
// (on Windows, a target another program holds open is told as in use).
files::Status RenameOver(const std::string& temporary, const std::string& target,
                         std::string_view path);

// Makes a rename over `target` durable: on POSIX systems by syncing its folder;
// Windows wrote the rename through to the disk before it returned
// (MOVEFILE_WRITE_THROUGH).
void MakeRenameDurable(const std::string& target);

void DeleteNamed(const std::string& name);

}  // namespace platform::native
