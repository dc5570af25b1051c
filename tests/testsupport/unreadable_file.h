#pragma once

#include <filesystem>
#include <memory>

namespace testsupport {

// A file that exists but that this process cannot read, even with a
// privileged user's rights: on Linux a link to the process's own memory file
// (its first page is never mapped, so reading fails), on Windows a file held
// open without read sharing (as an editor or a running Creo holds one).
class UnreadableFile {
  public:
    explicit UnreadableFile(const std::filesystem::path& path);
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    // Whether the file is still the one made here: not replaced, renamed
    // over or deleted.
    bool Untouched() const;

  private:
    std::filesystem::path path_;
    std::shared_ptr<void> holder_;  // what keeps the file unreadable while alive
};

}  // namespace testsupport
