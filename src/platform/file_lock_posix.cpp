#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/file_lock.h"
#include "platform/files.h"

namespace platform::files {

bool FileLock::TryAcquire(std::string_view path) {
    Release();
    const std::string host = ToHostPath(path);
    if (host.empty()) return false;
    const int fd = open(host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    handle_ = fd;
    return true;
}

void FileLock::Release() {
    if (handle_ == kNone) return;
    close(static_cast<int>(handle_));  // drops the lock
    handle_ = kNone;
}

}  // namespace platform::files
