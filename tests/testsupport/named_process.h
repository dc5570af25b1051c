#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

extern char** environ;

namespace testsupport {

// A real process whose executable file carries a chosen name: a copy of the
// system's `sleep` stored as `folder/name` and started from there, with
// `argument0` as its first argument (the name when empty). It is killed and
// reaped when the object goes away (or on Stop).
class NamedProcess {
  public:
    NamedProcess(const std::filesystem::path& folder, const std::string& name,
                 std::string argument0 = "") {
        const std::filesystem::path program = folder / name;
        std::filesystem::copy_file("/bin/sleep", program,
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        if (argument0.empty()) argument0 = name;
        std::string seconds = "600";
        char* argv[] = {argument0.data(), seconds.data(), nullptr};
        // posix_spawn returns once the child runs the new program.
        if (posix_spawn(&id_, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
            throw std::runtime_error("cannot start " + program.string());
        }
        WaitForCommandLine();
    }
    ~NamedProcess() { Stop(); }
    NamedProcess(const NamedProcess&) = delete;
    NamedProcess& operator=(const NamedProcess&) = delete;

    // Kills the process and waits until it is gone from the process list.
    void Stop() {
        if (id_ <= 0) return;
        kill(id_, SIGKILL);
        waitpid(id_, nullptr, 0);
        id_ = 0;
    }

    pid_t id() const { return id_; }

  private:
    // The new program runs once posix_spawn returns, but the kernel shows its
    // arguments only a moment later.
    void WaitForCommandLine() const {
        const std::string path = "/proc/" + std::to_string(id_) + "/cmdline";
        for (int attempt = 0; attempt < 10000; ++attempt) {
            std::ifstream in(path, std::ios::binary);
            if (in.get() != std::char_traits<char>::eof()) return;
            usleep(1000);
        }
    }

    pid_t id_ = 0;
};

}  // namespace testsupport
