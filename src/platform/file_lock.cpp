/*
 * Move assignment releases any lock this object holds, then takes over the other's handle and
 * leaves the other holding none.
 */
#include "platform/file_lock.h"

namespace platform::files {

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        handle_ = other.handle_;
        other.handle_ = kNone;
    }
    return *this;
}

}  // namespace platform::files
