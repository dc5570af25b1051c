#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/codepage.h"
#include "platform/files.h"

extern char** environ;

namespace platform::process {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Copies one character at `i` into `out`: both bytes of a GBK character.
void CopyCharacter(std::string_view line, std::size_t& i, std::string& out) {
    const std::size_t length = codepage::GbkCharacterLength(line, i);
    out.append(line.substr(i, length));
    i += length;
}

// The program name: up to the next blank, or between two double quotes.
std::string TakeProgramName(std::string_view line, std::size_t& i) {
    std::string name;
    bool quoted = false;
    while (i < line.size()) {
        if (line[i] == '"') {
            quoted = !quoted;
            ++i;
        } else if (!quoted && IsBlank(line[i])) {
            break;
        } else {
            CopyCharacter(line, i, name);
        }
    }
    return name;
}

// One argument after the program name, starting at a non-blank `i`.
std::string TakeArgument(std::string_view line, std::size_t& i) {
    std::string argument;
    bool quoted = false;
    while (i < line.size() && (quoted || !IsBlank(line[i]))) {
        if (line[i] == '\\') {
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
            if (i < line.size() && line[i] == '"') {
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument += '"';
                    ++i;
                }
            } else {
                argument.append(backslashes, '\\');
            }
        } else if (line[i] == '"') {
            ++i;
            if (quoted && i < line.size() && line[i] == '"') {
                argument += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else {
            CopyCharacter(line, i, argument);
        }
    }
    return argument;
}

void SkipBlanks(std::string_view line, std::size_t& i) {
    while (i < line.size() && IsBlank(line[i])) ++i;
}

std::optional<int> WaitForExit(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return std::nullopt;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return std::nullopt;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> arguments;
    std::size_t i = 0;
    SkipBlanks(commandLine, i);
    if (i >= commandLine.size()) return arguments;
    arguments.push_back(TakeProgramName(commandLine, i));
    for (SkipBlanks(commandLine, i); i < commandLine.size(); SkipBlanks(commandLine, i))
        arguments.push_back(TakeArgument(commandLine, i));
    return arguments;
}

std::optional<int> RunAndWait(std::string_view commandLine) {
    std::vector<std::string> arguments = SplitCommandLine(commandLine);
    if (arguments.empty() || arguments[0].empty()) return std::nullopt;
    const std::string program = files::ToHostPath(arguments[0]);
    if (program.empty()) return std::nullopt;

    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = 0;
    const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return std::nullopt;
    return WaitForExit(child);
}

}  // namespace platform::process
