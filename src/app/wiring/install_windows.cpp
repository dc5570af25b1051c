/*
 * Supplies the real dialog windows to the start-up by copying the installed seams, replacing their
 * three callbacks and installing the copy.
 */
#include "app/wiring/install_windows.h"

#include "app/app_seams.h"
#include "app/startup.h"
#include "env/current_env.h"
#include "env/env_store.h"
#include "ui/env.h"
#include "ui/framework/application.h"
#include "ui/search.h"

namespace app {
namespace {

// The environment window, run once, then CurrentEnv reloaded and the same
// validation loop as at start-up.
void OnEnvironmentButton() {
    const StartupSeams& seams = GetStartupSeams();
    if (seams.runEnvironmentWindow) seams.runEnvironmentWindow();
    env::CurrentEnv = env::LoadCurrentEnvironment();
    // Its answer is dropped: a cancel with an invalid environment posts the quit message, which
    // ends the search window's modal loop too.
    EnsureValidEnvironment();
}

}  // namespace

int RunEnvironmentWindow() {
    ui::env window;
    // Only IDOK counts as success; any other close answers kModalCancel.
    return window.DoModal() == ui::framework::IDOK ? kModalOk : kModalCancel;
}

void RunSearchWindow() {
    ui::SearchWindowActions actions;
    actions.environment = OnEnvironmentButton;
    ui::search window(actions);
    window.DoModal();
}

void InstallWindows() {
    StartupSeams seams = GetStartupSeams();
    seams.runEnvironmentWindow = RunEnvironmentWindow;
    seams.runSearchWindow = RunSearchWindow;
    seams.postQuitMessage = [](int exitCode) { ui::framework::PostQuitMessage(exitCode); };
    SetStartupSeams(seams);
}

}  // namespace app
