#pragma once

#include <string>

// Which engine the system's WebBrowser control renders pages with. A program
// that hosts the control gets the IE7 document mode unless
// FEATURE_BROWSER_EMULATION names the program; the current user's setting
// (HKCU) is made for this program, once, before its first page.
namespace ui::framework::win32 {

enum class PageEngineSetting {
    Set,        // there was none: the program now gets the current engine
    Kept,       // an administrator's or an earlier run's value stays as it is
    Unwritable  // the key could not be opened or written
};

// The emulation value a program gets: IE11's edge mode.
inline constexpr unsigned long kCurrentPageEngine = 11001;

// Gives `programName` (an executable's file name, "qvx.exe") the current
// engine unless a value for it exists.
PageEngineSetting UseCurrentPageEngine(const std::wstring& programName);

// The running program's file name.
std::wstring RunningProgramName();

}  // namespace ui::framework::win32
