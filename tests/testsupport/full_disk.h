#pragma once

#include <cstdint>
#include <filesystem>

namespace testsupport {

// While alive, the file system holding `folder` is full to its last byte: a
// filler file beside the folder takes up all the room left, and goes away with
// the object. Only a small file system of its own (a few megabytes, as the
// Windows test run mounts for this) is ever filled; elsewhere nothing is
// written and Full() answers false.
class FullDisk {
  public:
    static constexpr std::uintmax_t kLargestFillable = 16u << 20;

    // Whether the file system holding `folder` is small enough to be filled.
    static bool CanFill(const std::filesystem::path& folder);

    explicit FullDisk(const std::filesystem::path& folder);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Whether not even one more byte could be written to a new file.
    bool Full() const { return full_; }

  private:
    std::filesystem::path filler_;
    bool full_ = false;
};

}  // namespace testsupport
