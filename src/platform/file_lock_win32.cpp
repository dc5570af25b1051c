#include "platform/file_lock.h"
#include "platform/win32.h"

namespace platform::files {

// The file is opened for writing, shared for reading only: a second holder's
// open for writing fails while the first keeps its handle (others may read
// who holds it), and the system closes it when the holder ends.
LockAttempt FileLock::Acquire(std::string_view path) {
    Release();
    HANDLE file =
        CreateFileW(win32::WideFromGbk(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION ? LockAttempt::Held
                                                         : LockAttempt::CannotOpen;
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return LockAttempt::Acquired;
}

bool FileLock::WriteContent(std::string_view text) {
    if (handle_ == kNone) return false;
    const auto file = reinterpret_cast<HANDLE>(handle_);
    DWORD written = 0;
    return SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
           SetEndOfFile(file) &&
           ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

void FileLock::Release() {
    if (handle_ == kNone) return;
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = kNone;
}

}  // namespace platform::files
