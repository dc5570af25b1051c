/*
 * Writes to the standard handles on Windows. Text bound for a console window goes as UTF-16
 * through WriteConsoleW, so the window's code page does not matter. Everything else goes as bytes
 * through WriteFile, with GBK text first recoded into the console's output code page.
 * GetConsoleMode succeeds only on a console handle, which is how IsConsole tells a window from a
 * file or a pipe.
 */
#include <string>

#include "platform/console.h"
#include "platform/process.h"
#include "platform/win32.h"

namespace platform::console {
namespace {

HANDLE Handle(Stream stream) {
    return GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// The bytes of `wide` in the console's output code page (the ANSI code page
// without a console).
std::string InConsoleCodePage(const std::wstring& wide) {
    UINT page = GetConsoleOutputCP();
    // Without a console GetConsoleOutputCP answers 0, so the ANSI code page is used instead.
    if (page == 0) page = GetACP();
    if (wide.empty()) return {};
    // The first call only measures; a failed measure gives an empty string rather than a negative
    // size.
    const int size = WideCharToMultiByte(page, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(page, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), size,
                            nullptr, nullptr);
    return bytes;
}

// Writes `wide` to a console window; false when the stream is none.
bool WriteToConsole(Stream stream, const std::wstring& wide) {
    HANDLE handle = Handle(stream);
    if (!IsConsole(handle)) return false;
    DWORD written = 0;
    // The write's own outcome is not checked; true only means the handle is a console.
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return true;
}

}  // namespace

void WriteText(Stream stream, std::string_view gbk) {
    const std::wstring wide = win32::WideFromGbk(gbk);
    // A redirected stream gets the same characters as bytes in the console's page, rather than GBK
    // bytes.
    if (!WriteToConsole(stream, wide)) WriteBytes(stream, InConsoleCodePage(wide));
}

void WriteUtf8(Stream stream, std::string_view utf8) {
    // IsTerminal is tested first, so UTF-8 sent to a file or a pipe is never converted to wide.
    if (!IsTerminal(stream) || !WriteToConsole(stream, win32::WideFromUtf8(utf8)))
        WriteBytes(stream, utf8);
}

std::string_view LineEnd() { return "\r\n"; }

void WriteBytes(Stream stream, std::string_view bytes) {
    HANDLE handle = Handle(stream);
    DWORD written = 0;
    // A missing handle, which a program without a console may have, and an empty write are both
    // skipped.
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && !bytes.empty())
        WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

bool IsTerminal(Stream stream) { return IsConsole(Handle(stream)); }

std::vector<std::string> Arguments(int argc, char** argv) {
    return process::ProgramArguments(argc, argv);
}

}  // namespace platform::console
