/*
 * On POSIX, runs the program that a command line names. The line is split, its first argument is
 * mapped to a host path, and the program is spawned with the split arguments and the current
 * environment. The child's exit status is then awaited.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/process.h"

extern char** environ;

namespace platform::process {
namespace {

std::optional<int> WaitForExit(pid_t child) {
    int status = 0;
    // Retried when a signal interrupts the wait; any other failure gives nothing.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return std::nullopt;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child ended by signal 9 gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return std::nullopt;
}

}  // namespace

std::optional<int> RunAndWait(std::string_view commandLine) {
    std::vector<std::string> arguments = SplitCommandLine(commandLine);
    if (arguments.empty() || arguments[0].empty()) return std::nullopt;
    const std::string program = files::ToHostPath(arguments[0]);
    if (program.empty()) return std::nullopt;

    std::vector<char*> argv;
    // argv points into `arguments`, which must outlive the spawn.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Closes descriptors 3 and up in the child, leaving only the standard streams.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = 0;
    const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return std::nullopt;
    return WaitForExit(child);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    if (argc < 1) return {};
    return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace platform::process
