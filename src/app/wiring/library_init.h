#pragma once

// What the library does on the first MainDlg call, before its windows run.
namespace app {

// Starts the network and the window framework and installs the real windows.
// False when either cannot start (MainDlg then returns at once).
bool InitInstance();

}  // namespace app
