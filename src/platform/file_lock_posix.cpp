/*
 * Holds an exclusive advisory lock on a file through an open descriptor. Acquire drops any lock
 * already held, opens or creates the file and tries flock without waiting. WriteContent overwrites
 * the locked file's content in place, and Release closes the descriptor, which ends the lock.
 */
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/file_lock.h"
#include "platform/files.h"

namespace platform::files {

LockAttempt FileLock::Acquire(std::string_view path) {
    Release();
    const std::string host = ToHostPath(path);
    if (host.empty()) return LockAttempt::CannotOpen;
    const int fd = open(host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return LockAttempt::CannotOpen;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Only EWOULDBLOCK means another holder; any other failure counts as a file that cannot be
        // opened.
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return held ? LockAttempt::Held : LockAttempt::CannotOpen;
    }
    handle_ = fd;
    return LockAttempt::Acquired;
}

bool FileLock::WriteContent(std::string_view text) {
    if (handle_ == kNone) return false;
    const int fd = static_cast<int>(handle_);
    return ftruncate(fd, 0) == 0 &&
           pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

void FileLock::Release() {
    if (handle_ == kNone) return;
    close(static_cast<int>(handle_));  // drops the lock
    handle_ = kNone;
}

}  // namespace platform::files
