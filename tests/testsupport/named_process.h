#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace testsupport {

// A real process whose executable file carries a chosen name: a program that
// only waits, copied to `folder/name` (UTF-8) and started from there with
// `argument0` as its first argument (the name when empty). On Linux the copy
// is the system's `sleep`, on Windows a waiting program built with the tests.
// It is killed and waited for, and its copy deleted, when the object goes away
// (or on Stop): a later copy under a name of another case is a new file, as
// Windows keeps the case of a file that is overwritten.
class NamedProcess {
  public:
    NamedProcess(const std::filesystem::path& folder, const std::string& name,
                 std::string argument0 = "");
    ~NamedProcess() { Stop(); }
    NamedProcess(const NamedProcess&) = delete;
    NamedProcess& operator=(const NamedProcess&) = delete;

    // Kills the process, waits until it is gone from the process list and
    // deletes its copy.
    void Stop();

    int id() const { return id_; }

  private:
    std::filesystem::path program_;
    int id_ = 0;
    std::shared_ptr<void> handle_;  // the process's handle where the system has one
};

}  // namespace testsupport
