#pragma once

// The Windows headers, for the *_win32.cpp files and the Win32 dialog pieces
// only. The macros they define for names this project uses itself
// (DeleteFile, CreateDirectory, ...) are undone here, so the Win32 calls are
// always made by their wide names; the dialog command ids are the
// framework's own (ui/framework/templates.h, the same values).
#include <windows.h>

#undef CreateDirectory
#undef DeleteFile
#undef RemoveDirectory
#undef ReplaceFile
#undef MessageBox
#undef GetWindowText
#undef SetWindowText
#undef IDOK
#undef IDCANCEL
#undef IDYES
#undef IDNO

#include <string>
#include <string_view>

namespace platform::win32 {

// GBK text to UTF-16 for the wide Win32 calls, by code page 936 whatever the
// system's ANSI code page is.
std::wstring WideFromGbk(std::string_view gbk);
// UTF-16 from a Win32 call to GBK.
std::string GbkFromWide(std::wstring_view wide);
// UTF-8 host texts (test paths, executable path) to and from UTF-16.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace platform::win32
