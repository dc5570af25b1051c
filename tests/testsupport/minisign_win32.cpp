#include <windows.h>

#include "testsupport/minisign.h"
#include "testsupport/temp_dir.h"

// Wine starts a Linux program through start.exe /unix, with its own standard
// streams: a shell around minisign keeps its output and exit code in files.
namespace testsupport {
namespace {

// The Linux path of a file the test reaches through the Z: drive; any other
// argument as it is.
std::string LinuxArgument(std::string argument) {
    if (argument.size() < 3 || (argument[0] != 'Z' && argument[0] != 'z') || argument[1] != ':' ||
        (argument[2] != '\\' && argument[2] != '/'))
        return argument;
    argument.erase(0, 2);
    for (char& c : argument)
        if (c == '\\') c = '/';
    return argument;
}

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::filesystem::path StartProgram() {
    wchar_t folder[MAX_PATH] = {};
    GetSystemDirectoryW(folder, MAX_PATH);
    return std::filesystem::path(folder) / L"start.exe";
}

}  // namespace

ProgramResult RunMinisign(const std::vector<std::string>& arguments,
                          const std::filesystem::path& scratch) {
    const std::string out = LinuxArgument(Utf8(scratch / "minisign.out"));
    const std::string err = LinuxArgument(Utf8(scratch / "minisign.err"));
    const std::string code = LinuxArgument(Utf8(scratch / "minisign.code"));
    std::string command = "/usr/bin/minisign";
    for (const std::string& argument : arguments)
        command += " " + ShellQuoted(LinuxArgument(argument));
    command += " </dev/null >" + ShellQuoted(out) + " 2>" + ShellQuoted(err) + "; echo $? >" +
               ShellQuoted(code);
    std::filesystem::remove(scratch / "minisign.code");
    RunProgram(StartProgram(), {"/wait", "/unix", "/bin/sh", "-c", command}, scratch);
    ProgramResult result;
    const std::string exitCode = ReadHostFile(scratch / "minisign.code");
    result.exitCode = exitCode.empty() ? -1 : std::stoi(exitCode);
    result.out = ReadHostFile(scratch / "minisign.out");
    result.err = ReadHostFile(scratch / "minisign.err");
    return result;
}

}  // namespace testsupport
