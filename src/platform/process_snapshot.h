#pragma once

#include <string>
#include <vector>

// A snapshot of the running processes, as a process list of the system gives it.
namespace platform::processes {

struct ProcessEntry {
    int id = 0;
    std::string executableName;  // GBK, without the folder: "xtop.exe"
};

// The processes running now, with the file names of their executables. A process
// whose executable cannot be read is listed by the name it was started with; a
// Windows program that Wine runs is listed by the name of its own .exe file.
std::vector<ProcessEntry> SnapshotProcesses();

// This process, as a snapshot lists it.
ProcessEntry CurrentProcess();

// True while process `process.id` runs and its executable is named
// `process.executableName`: an id that came back for another program does
// not count. Every process of the system is looked at, whatever the test limit.
bool IsRunning(const ProcessEntry& process);

// Tests: list only the children of the calling process, so that processes of
// other test runs on the same machine never show up. False returns to all.
void LimitSnapshotToChildrenForTesting(bool limit);

}  // namespace platform::processes
