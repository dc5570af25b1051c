// The demo catalogue as a child process: it names its port on its first output line.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "catalog/demo_catalog.h"
#include "testsupport/temp_dir.h"

extern char** environ;

namespace catalogtest {
namespace {

// Reads the server's first output line, "... http://127.0.0.1:PORT/".
int ReadPort(int fd) {
    std::string line;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n') line += c;
    const std::size_t colon = line.rfind(':');
    if (colon == std::string::npos) return 0;
    return std::atoi(line.c_str() + colon + 1);
}

}  // namespace

DemoCatalog::Process DemoCatalog::Start(int fillerPlugins) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::string exe = testsupport::U8(CATALOG_DEMO_EXE);
    char portFlag[] = "--port", zero[] = "0", fillerFlag[] = "--filler-plugins";
    std::string fillerCount = std::to_string(fillerPlugins);
    char* argv[] = {exe.data(), portFlag, zero, fillerFlag, fillerCount.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + exe);
    }
    Process process{ReadPort(pipeFds[0]), pid};
    close(pipeFds[0]);
    if (process.port <= 0) {
        Stop(process);
        throw std::runtime_error("catalog-demo did not start");
    }
    return process;
}

void DemoCatalog::Stop(const Process& process) {
    if (process.id <= 0) return;
    const auto pid = static_cast<pid_t>(process.id);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace catalogtest
