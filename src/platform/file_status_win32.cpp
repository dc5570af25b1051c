/*
 * The Windows side of the error mapping: the last error is GetLastError, access denied is
 * ERROR_ACCESS_DENIED, Win32 codes are grouped into failure kinds, and descriptions come from
 * FormatMessageW, trimmed to one line and converted to GBK.
 */
#include "platform/file_status.h"
#include "platform/win32.h"

namespace platform::files {
namespace {

// ERROR_DISK_QUOTA_EXCEEDED, which the MinGW headers do not name.
constexpr DWORD kDiskQuotaExceeded = 1295;

}  // namespace

int LastSystemCode() { return static_cast<int>(GetLastError()); }

int AccessDeniedCode() { return ERROR_ACCESS_DENIED; }

FailureKind KindOfSystemCode(int systemCode) {
    // The int is cast back to DWORD so it compares with the system's codes.
    switch (static_cast<DWORD>(systemCode)) {
        case ERROR_WRITE_PROTECT:
            return FailureKind::ReadOnly;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_BUSY:
        case ERROR_USER_MAPPED_FILE:
            return FailureKind::InUse;
        case ERROR_ACCESS_DENIED:
            return FailureKind::AccessDenied;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
        case kDiskQuotaExceeded:
            return FailureKind::DiskFull;
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW:
            return FailureKind::PathTooLong;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            return FailureKind::NotFound;
        default:
            return FailureKind::Other;
    }
}

std::string SystemDescription(int systemCode) {
    if (systemCode == 0) return {};
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through the buffer argument, hence &text, and LocalFree releases it.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(systemCode), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring description = length > 0 && text != nullptr ? std::wstring(text, length) : L"";
    LocalFree(text);
    // Trailing line breaks, spaces and full stops, ASCII or ideographic, are trimmed; e.g. "Access
    // is denied.\r\n" becomes "Access is denied".
    while (!description.empty() && (description.back() == L'\n' || description.back() == L'\r' ||
                                    description.back() == L' ' || description.back() == L'.' ||
                                    description.back() == L'\x3002'))
        description.pop_back();
    // Without a system text, the number itself is shown.
    if (description.empty()) return "错误 " + std::to_string(systemCode);
    return win32::GbkFromWide(description);
}

}  // namespace platform::files
