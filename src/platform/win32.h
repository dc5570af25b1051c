#pragma once

// The Windows headers, for the *_win32.cpp files only. The macros they define
// for names this layer uses itself (DeleteFile, CreateDirectory, ...) are
// undone here, so the Win32 calls are always made by their wide names.
#include <windows.h>

#undef CreateDirectory
#undef DeleteFile
#undef RemoveDirectory
#undef ReplaceFile
#undef MessageBox
#undef GetWindowText
#undef SetWindowText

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
