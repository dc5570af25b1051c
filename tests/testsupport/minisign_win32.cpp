#include <windows.h>

#include <filesystem>
#include <stdexcept>

#include "testsupport/minisign.h"
#include "testsupport/temp_dir.h"

// Wine starts a Linux program from CreateProcessW, but the process it hands
// back does not stand for it: the program's end is not waited for there. A
// shell around minisign therefore writes its exit code last, into a file
// this side waits for; the program is given the Linux paths of the test's
// files, as Wine maps them.
namespace testsupport {
namespace {

constexpr ULONGLONG kLongestRunMs = 60000;

bool IsWindowsPath(const std::string& argument) {
    return argument.size() > 2 && argument[1] == ':' && (argument[2] == '\\' || argument[2] == '/');
}

// The Linux path of a file of the test's (Wine's own mapping of its drives);
// any other argument as it is.
std::string LinuxArgument(const std::string& argument) {
    using UnixName = char*(CDECL*)(const wchar_t*);
    static const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!IsWindowsPath(argument) || unixName == nullptr) return argument;
    char* name = unixName(HostPath(argument).wstring().c_str());
    if (name == nullptr) return argument;
    std::string linux = name;
    HeapFree(GetProcessHeap(), 0, name);
    return linux;
}

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The text of the file at `path` once it exists.
std::string WaitForFile(const std::filesystem::path& path) {
    const ULONGLONG deadline = GetTickCount64() + kLongestRunMs;
    while (!std::filesystem::exists(path)) {
        if (GetTickCount64() > deadline)
            throw std::runtime_error("minisign did not end: " + Utf8(path));
        Sleep(20);
    }
    return ReadHostFile(path);
}

}  // namespace

ProgramResult RunMinisign(const std::vector<std::string>& arguments,
                          const std::filesystem::path& scratch) {
    const std::filesystem::path out = scratch / "minisign.out";
    const std::filesystem::path err = scratch / "minisign.err";
    const std::filesystem::path code = scratch / "minisign.code";
    std::filesystem::remove(code);
    const std::string codeLinux = LinuxArgument(Utf8(code));
    std::string command = "/usr/bin/minisign";
    for (const std::string& argument : arguments)
        command += " " + ShellQuoted(LinuxArgument(argument));
    command += " </dev/null >" + ShellQuoted(LinuxArgument(Utf8(out))) + " 2>" +
               ShellQuoted(LinuxArgument(Utf8(err))) + "; echo $? >" +
               ShellQuoted(codeLinux + ".part") + " && mv " + ShellQuoted(codeLinux + ".part") +
               " " + ShellQuoted(codeLinux);
    RunProgram(L"Z:\\bin\\sh", {"-c", command}, scratch);
    ProgramResult result;
    result.exitCode = std::stoi(WaitForFile(code));
    result.out = ReadHostFile(out);
    result.err = ReadHostFile(err);
    return result;
}

}  // namespace testsupport
