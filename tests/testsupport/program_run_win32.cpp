/*
 * Runs a program on Windows with CreateProcessW, passing its arguments as one quoted command line,
 * its standard input from the NUL device and its output and error in two files of the scratch
 * folder, then waits and reads the files back.
 */
#include <windows.h>

#include <stdexcept>

#include "testsupport/program_run.h"
#include "testsupport/temp_dir.h"

namespace testsupport {
namespace {

// One argument of a command line as the C runtime splits it back.
std::wstring Quoted(const std::wstring& text) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : text) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

// The handles are made inheritable so the child receives them through STARTUPINFOW.
HANDLE InheritedFile(const std::filesystem::path& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ProgramResult RunProgram(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments,
                         const std::filesystem::path& scratch) {
    std::wstring commandLine = Quoted(program.wstring());
    for (const std::string& argument : arguments)
        commandLine += L" " + Quoted(HostPath(argument).wstring());
    const std::filesystem::path outPath = scratch / "program.out";
    const std::filesystem::path errPath = scratch / "program.err";
    HANDLE in = InheritedFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
    HANDLE out = InheritedFile(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE err = InheritedFile(errPath, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION started{};
    const bool created = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started);
    // Once the child is created it has its own copies, so closing these leaves its output files
    // open until it ends.
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    if (!created) throw std::runtime_error("cannot start " + Utf8(program));
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    ProgramResult result;
    result.exitCode = static_cast<int>(code);
    result.out = ReadHostFile(outPath);
    result.err = ReadHostFile(errPath);
    return result;
}

}  // namespace testsupport
