#pragma once

// The start-up sequence of the tool, run on the user-interface thread by the
// exported entry.
namespace app {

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
