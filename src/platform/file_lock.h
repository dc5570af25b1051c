#pragma once

#include <cstdint>
#include <string_view>

// An exclusive lock on a file that every program of the tool takes before it
// changes an environment. The system drops it when the holder ends, however
// it ends, so a lock is never left behind by a crash.
namespace platform::files {

class FileLock {
  public:
    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(FileLock&& other) noexcept : handle_(other.handle_) { other.handle_ = kNone; }
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Tries once to take the lock of the file `path` (created when missing);
    // false when another holder has it or the file cannot be opened.
    bool TryAcquire(std::string_view path);
    bool Held() const { return handle_ != kNone; }
    void Release();

  private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone;
};

}  // namespace platform::files
