#pragma once

#include <cstdint>
#include <string_view>

// An exclusive lock on a file that every program of the tool takes before it
// changes an environment. The system drops it when the holder ends, however
// it ends, so a lock is never left behind by a crash. The holder may write a
// line into the file saying who it is; others read it with ReadFile.
namespace platform::files {

enum class LockAttempt {
    Acquired,
    Held,        // another holder has it
    CannotOpen,  // the file cannot be made or opened (folder missing, not writable)
};

class FileLock {
  public:
    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(FileLock&& other) noexcept : handle_(other.handle_) { other.handle_ = kNone; }
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Tries once to take the lock of the file `path` (created when missing).
    LockAttempt Acquire(std::string_view path);
    // Acquire, true when it was acquired.
    bool TryAcquire(std::string_view path) { return Acquire(path) == LockAttempt::Acquired; }
    // Replaces the held file's content with `text`; false when not held or
    // not written.
    bool WriteContent(std::string_view text);
    bool Held() const { return handle_ != kNone; }
    void Release();

  private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone;
};

}  // namespace platform::files
