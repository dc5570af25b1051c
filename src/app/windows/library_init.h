#pragma once

// What the library does when it is loaded, before MainDlg can be called.
namespace app {

// Starts the network and the window framework and installs the real windows.
// False when either cannot start (the library then refuses to load).
bool InitInstance();

}  // namespace app
