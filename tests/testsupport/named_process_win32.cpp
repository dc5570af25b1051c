/*
 * Gives tests a real process under a chosen file name on Windows by running a copy of the waiting
 * program built with them. The constructor starts the copy with a pipe as its standard output and
 * blocks until the program's one byte arrives. Stop, also run by the destructor, terminates the
 * process, waits for its end and deletes the copy. handle_ holds the process handle and marks a
 * live process.
 */
#include <windows.h>

#include <stdexcept>

#include "testsupport/named_process.h"
#include "testsupport/temp_dir.h"

namespace testsupport {

namespace {

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

// The waiting program writes one byte to its standard output once it runs its
// own code; by then the system lists it under its executable's name.
bool WaitUntilRunning(HANDLE output) {
    char byte = 0;
    DWORD read = 0;
    return ReadFile(output, &byte, 1, &read, nullptr) && read == 1;
}

}  // namespace

NamedProcess::NamedProcess(const std::filesystem::path& folder, const std::string& name,
                           std::string argument0) {
    program_ = folder / HostPath(name);
    std::filesystem::copy_file(QVX_WAITING_PROGRAM, program_,
                               std::filesystem::copy_options::overwrite_existing);
    std::wstring commandLine = Quoted(HostPath(argument0.empty() ? name : argument0).wstring());

    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0))
        throw std::runtime_error("cannot make a pipe for " + Utf8(program_));
    // Keeps the read end in this process alone; only the write end goes to the child.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    PROCESS_INFORMATION started{};
    const bool created = CreateProcessW(program_.c_str(), commandLine.data(), nullptr, nullptr,
                                        TRUE, 0, nullptr, nullptr, &startup, &started);
    // The child now holds the only write end, so the read below fails when the child ends without
    // writing instead of blocking.
    CloseHandle(writeEnd);
    if (!created) {
        CloseHandle(readEnd);
        throw std::runtime_error("cannot start " + Utf8(program_));
    }
    CloseHandle(started.hThread);
    handle_ = std::shared_ptr<void>(started.hProcess, CloseHandle);
    id_ = static_cast<int>(started.dwProcessId);
    const bool running = WaitUntilRunning(readEnd);
    CloseHandle(readEnd);
    if (!running) {
        // handle_ and id_ are already set, so Stop can end the process and remove the copy before
        // the throw.
        Stop();
        throw std::runtime_error(Utf8(program_) + " ended at its start");
    }
}

void NamedProcess::Stop() {
    if (!handle_) return;
    TerminateProcess(handle_.get(), 1);
    WaitForSingleObject(handle_.get(), INFINITE);
    handle_.reset();
    id_ = 0;
    std::error_code ignored;
    std::filesystem::remove(program_, ignored);
}

}  // namespace testsupport
