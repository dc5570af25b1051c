#pragma once

#include <functional>

// What the start-up needs from the windows: the windows layer fills these in
// when the library is loaded; tests fill them with their own stand-ins.
namespace app {

// The modal result of a window, as the dialog framework reports it.
inline constexpr int kModalOk = 1;      // closed after a successful OK
inline constexpr int kModalCancel = 2;  // cancelled or closed

struct StartupSeams {
    // Runs the environment window modally (a new window each time) and
    // answers its modal result. Unset: answers kModalCancel.
    std::function<int()> runEnvironmentWindow;

    // Runs the search window (the main window) modally. Unset: nothing.
    std::function<void()> runSearchWindow;

    // Posts the quit message with `exitCode` to the calling thread, ending
    // every modal loop that runs or starts afterwards. Unset: nothing.
    std::function<void(int exitCode)> postQuitMessage;
};

// Installs `seams` and returns the ones they replace.
StartupSeams SetStartupSeams(StartupSeams seams);

// The installed seams.
const StartupSeams& GetStartupSeams();

}  // namespace app
