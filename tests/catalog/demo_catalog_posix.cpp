// The demo catalogue as a child process: it names its port on its first output line.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalog/demo_catalog.h"
#include "testsupport/temp_dir.h"

// The test's environment is handed on to the server through posix_spawn, so the child sees the
// same variables as the test.
extern char** environ;

namespace catalogtest {
namespace {

// Reads the server's next output line, "... http://127.0.0.1:PORT/" (or https).
int ReadPort(int fd) {
    std::string line;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n') line += c;
    const std::size_t colon = line.rfind(':');
    if (colon == std::string::npos) return 0;
    return std::atoi(line.c_str() + colon + 1);
}

}  // namespace

DemoCatalog::Process DemoCatalog::Start(int fillerPlugins, const ServerCertificate* https) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child the pipe's write end becomes stdout, and both original descriptors are closed
    // so stdout is the child's only link to the pipe.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<std::string> arguments = {testsupport::U8(CATALOG_DEMO_EXE), "--port", "0",
                                          "--filler-plugins", std::to_string(fillerPlugins)};
    if (https)
        arguments.insert(arguments.end(),
                         {"--https-port", "0", "--cert", testsupport::Utf8(https->certificate),
                          "--key", testsupport::Utf8(https->key)});
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string& exe = arguments.front();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end at once, so that ReadPort sees end of file instead of
    // blocking when the child dies before printing a line.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + exe);
    }
    Process process{ReadPort(pipeFds[0]), 0, pid};
    // The HTTPS line is read only after a good plain port, since the server prints the two ports
    // in that order.
    if (https && process.port > 0) process.httpsPort = ReadPort(pipeFds[0]);
    close(pipeFds[0]);
    if (process.port <= 0 || (https && process.httpsPort <= 0)) {
        // Stop needs the pid in process.id, so it is set before the ports are checked.
        Stop(process);
        throw std::runtime_error("catalog-demo did not start");
    }
    return process;
}

void DemoCatalog::Stop(const Process& process) {
    if (process.id <= 0) return;
    const auto pid = static_cast<pid_t>(process.id);
    // SIGKILL ends the server without waiting on it, and waitpid reaps it so no zombie is left
    // behind.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace catalogtest
