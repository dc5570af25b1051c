#include "platform/native.h"
#include "platform/win32.h"

#include <tlhelp32.h>

namespace platform::native {

namespace {

// A process that has ended may still be listed while a handle holds its
// object (its parent's, say): it runs no more. One that cannot be asked (a
// protected system process) is taken as running.
bool HasEnded(DWORD id) {
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (!process) return false;
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

}  // namespace

std::vector<processes::ProcessEntry> RunningProcesses(bool childrenOnly) {
    std::vector<processes::ProcessEntry> entries;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return entries;
    const DWORD self = GetCurrentProcessId();
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (childrenOnly && entry.th32ParentProcessID != self) continue;
        if (HasEnded(entry.th32ProcessID)) continue;
        entries.push_back(
            {static_cast<int>(entry.th32ProcessID), win32::GbkFromWide(entry.szExeFile)});
    }
    CloseHandle(snapshot);
    return entries;
}

processes::ProcessEntry CurrentProcess() {
    const DWORD self = GetCurrentProcessId();
    processes::ProcessEntry current{static_cast<int>(self), {}};
    for (const processes::ProcessEntry& entry : RunningProcesses(false)) {
        if (entry.id == current.id) current.executableName = entry.executableName;
    }
    return current;
}

}  // namespace platform::native
