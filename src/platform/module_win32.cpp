/*
 * Asks Windows for the executable's wide path, growing the buffer until the path fits, and returns
 * it in UTF-8.
 */
#include "platform/native.h"
#include "platform/win32.h"

namespace platform::native {

std::string ExecutablePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        // A length equal to the buffer's size means the path was truncated, so the buffer doubles
        // and the call repeats.
        if (length < buffer.size())
            return win32::Utf8FromWide(std::wstring_view(buffer.data(), length));
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace platform::native
