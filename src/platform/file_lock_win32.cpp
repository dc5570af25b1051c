#include "platform/file_lock.h"
#include "platform/win32.h"

namespace platform::files {

// The file is opened without sharing: a second open fails while the first
// holder keeps its handle, and the system closes it when the holder ends.
bool FileLock::TryAcquire(std::string_view path) {
    Release();
    HANDLE file = CreateFileW(win32::WideFromGbk(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return true;
}

void FileLock::Release() {
    if (handle_ == kNone) return;
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = kNone;
}

}  // namespace platform::files
