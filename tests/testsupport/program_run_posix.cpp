/*
 * Runs a program on Linux with fork and execv, its standard input from /dev/null and its output
 * and error in two files of the scratch folder, then waits and reads the files back.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "testsupport/program_run.h"
#include "testsupport/temp_dir.h"

namespace testsupport {

ProgramResult RunProgram(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments,
                         const std::filesystem::path& scratch) {
    const std::string outPath = (scratch / "program.out").string();
    const std::string errPath = (scratch / "program.err").string();
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot fork");
    if (child == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // 126 tells that a redirect could not be opened; 127 below tells that execv failed.
        if (in < 0 || out < 0 || err < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    // Retries until waitpid reports the child's end.
    while (waitpid(child, &status, 0) < 0) {
    }
    ProgramResult result;
    // A signal gives 128 plus its number: SIGKILL, 9, gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // 127 is taken as the child's failed execv.
    if (result.exitCode == 127) throw std::runtime_error("cannot start " + program.string());
    result.out = ReadHostFile(outPath);
    result.err = ReadHostFile(errPath);
    return result;
}

}  // namespace testsupport
