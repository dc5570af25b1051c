#pragma once

#include <string_view>

// The start-up sequence of the tool, run on the user-interface thread by the
// exported entry.
namespace app {

// What the user is told while Creo runs (the start-up asks to close it).
inline constexpr std::string_view kCloseCreoMessage = "请先关闭Creo，然后再使用本工具进行操作。";

// Refuses to go on while Creo runs (asks the user to close it), loads the
// current environment, insists on a valid one, finishes or undoes the changes
// to its plug-ins that a run cut off, makes Creo load the tool's
// registration file and runs the search window. Always answers 1.
int MainDlg();

// True when CurrentEnv is valid. Otherwise runs the environment window and
// reloads CurrentEnv until it is valid (true), or until the window was
// cancelled with the environment still invalid: then the quit message (code 0)
// is posted and the answer is false.
bool EnsureValidEnvironment();

}  // namespace app
