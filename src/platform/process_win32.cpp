/*
 * On Windows, passes a command line unchanged to CreateProcessW and waits for the exit code. It
 * also reads this program's arguments back from the wide command line.
 */
#include "platform/process.h"
#include "platform/win32.h"

namespace platform::process {

std::optional<int> RunAndWait(std::string_view commandLine) {
    const std::vector<std::string> arguments = SplitCommandLine(commandLine);
    // Splitting here only checks that a program name is present; the line itself is passed whole.
    if (arguments.empty() || arguments[0].empty()) return std::nullopt;
    std::wstring line = win32::WideFromGbk(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &child))
        return std::nullopt;
    // Only the process handle is waited on, so the thread handle is closed at once.
    CloseHandle(child.hThread);
    DWORD exitCode = 0;
    const bool finished = WaitForSingleObject(child.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                          GetExitCodeProcess(child.hProcess, &exitCode);
    CloseHandle(child.hProcess);
    if (!finished) return std::nullopt;
    return static_cast<int>(exitCode);
}

std::vector<std::string> ProgramArguments(int, char**) {
    std::vector<std::string> arguments = SplitCommandLine(win32::GbkFromWide(GetCommandLineW()));
    // Drops the program's own name, which comes first.
    if (!arguments.empty()) arguments.erase(arguments.begin());
    return arguments;
}

}  // namespace platform::process
