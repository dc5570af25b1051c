// The demo catalogue for Windows tests is the Linux program, started through
// Wine's Z: drive. Wine runs it as a Unix process whose Windows handle says
// nothing about it, so the fixture knows it only by its port: it picks a free
// one, waits until the server answers there and ends it with a control request.
#include <windows.h>

#include <stdexcept>
#include <string>

#include "catalog/demo_catalog.h"
#include "testsupport/free_port.h"
#include "testsupport/loopback_http.h"
#include "testsupport/temp_dir.h"

namespace catalogtest {
namespace {

bool Answers(int port) {
    const auto answer = testsupport::LoopbackGet(port, "/control/requests");
    return answer && answer->status == 200;
}

// Starts the program in `folder` (none: this program's own) with its output
// thrown away.
bool Launch(const std::wstring& commandLine, const std::filesystem::path& folder) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inheritable, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul;
    startup.hStdOutput = nul;
    startup.hStdError = nul;
    PROCESS_INFORMATION info{};
    std::wstring mutableLine = commandLine;
    const bool started =
        CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), &startup, &info) != 0;
    if (started) {
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    return started;
}

}  // namespace

// With HTTPS the server starts in the certificate's folder and is given the
// files by name: the Unix program knows no Windows path, and Wine starts it in
// the Unix folder of its current one.
DemoCatalog::Process DemoCatalog::Start(int fillerPlugins, const ServerCertificate* https) {
    const std::filesystem::path exe =
        testsupport::HostPath(testsupport::U8(CATALOG_DEMO_EXE)).make_preferred();
    const int port = testsupport::FreeLoopbackPort();
    std::wstring commandLine = L"\"" + exe.wstring() + L"\" --port " + std::to_wstring(port) +
                               L" --filler-plugins " + std::to_wstring(fillerPlugins);
    int httpsPort = 0;
    std::filesystem::path folder;
    if (https) {
        do httpsPort = testsupport::FreeLoopbackPort();
        while (httpsPort == port);
        folder = https->certificate.parent_path();
        commandLine += L" --https-port " + std::to_wstring(httpsPort) + L" --cert \"" +
                       https->certificate.filename().wstring() + L"\" --key \"" +
                       https->key.filename().wstring() + L"\"";
    }
    if (!Launch(commandLine, folder))
        throw std::runtime_error("cannot start " + testsupport::Utf8(exe));
    // A bound on the wait, so that a server that never comes up fails the test.
    // The HTTPS port is bound before the plain one answers.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (Answers(port)) return Process{port, httpsPort, -1};
        Sleep(10);
    }
    throw std::runtime_error("catalog-demo did not answer on port " + std::to_string(port));
}

void DemoCatalog::Stop(const Process& process) {
    testsupport::LoopbackGet(process.port, "/control/shutdown");
}

}  // namespace catalogtest
