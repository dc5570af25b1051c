/*
 * Gives tests a real process under a chosen file name on Linux by running a copy of the system's
 * sleep. The constructor spawns the copy and waits until /proc shows its arguments. Stop, which
 * the destructor also runs, kills and reaps it and deletes the copy. A nonzero id_ marks a live
 * process, so a second Stop does nothing.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "testsupport/named_process.h"
#include "testsupport/temp_dir.h"

extern char** environ;

namespace testsupport {

namespace {

// The new program runs once posix_spawn returns, but the kernel shows its
// arguments only a moment later.
void WaitForCommandLine(pid_t id) {
    const std::string path = "/proc/" + std::to_string(id) + "/cmdline";
    // Up to 10000 tries a millisecond apart, about ten seconds; when the arguments never show, it
    // returns without an error.
    for (int attempt = 0; attempt < 10000; ++attempt) {
        std::ifstream in(path, std::ios::binary);
        if (in.get() != std::char_traits<char>::eof()) return;
        usleep(1000);
    }
}

}  // namespace

NamedProcess::NamedProcess(const std::filesystem::path& folder, const std::string& name,
                           std::string argument0) {
    program_ = folder / HostPath(name);
    std::filesystem::copy_file("/bin/sleep", program_,
                               std::filesystem::copy_options::overwrite_existing);
    // Sets read, write and execute for the owner alone, so posix_spawn can run the copy.
    std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
    if (argument0.empty()) argument0 = name;
    std::string seconds = "600";
    char* argv[] = {argument0.data(), seconds.data(), nullptr};
    pid_t id = 0;
    // posix_spawn returns once the child runs the new program.
    if (posix_spawn(&id, program_.c_str(), nullptr, nullptr, argv, environ) != 0) {
        throw std::runtime_error("cannot start " + program_.string());
    }
    id_ = id;
    WaitForCommandLine(id);
}

void NamedProcess::Stop() {
    if (id_ <= 0) return;
    kill(id_, SIGKILL);
    waitpid(id_, nullptr, 0);
    id_ = 0;
    std::error_code ignored;
    std::filesystem::remove(program_, ignored);
}

}  // namespace testsupport
