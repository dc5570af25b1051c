#pragma once

// The real windows behind the start-up's seams.
namespace app {

// Makes the start-up run the real windows: the environment window, the search
// window and the quit request of the dialog framework.
void InstallWindows();

// The environment window as the start-up runs it: kModalOk after it saved.
int RunEnvironmentWindow();

// The search window as the start-up runs it, with its buttons wired to the
// windows above the windows layer.
void RunSearchWindow();

}  // namespace app
