#pragma once

// The real windows behind the start-up's seams.
namespace app {

// Makes the start-up run the real windows: the search window and the quit
// request of the dialog framework. The
// environment window is not there yet: until it is, an invalid environment
// ends the run as a cancelled window would.
void InstallWindows();

// The search window as the start-up runs it, with its buttons wired to the
// windows above the windows layer.
void RunSearchWindow();

}  // namespace app
