#pragma once

// What the library does on the first MainDlg call, before its windows run,
// and at the end of every call.
namespace app {

// Starts the network and the window framework and installs the real windows.
// False when either cannot start (MainDlg then returns at once).
bool InitInstance();

// Ends one MainDlg call: the quit request that ended its windows (a cancelled
// environment window) belongs to that call and is taken, so that the host can
// call MainDlg again and see its windows as the first time.
void EndRun();

}  // namespace app
