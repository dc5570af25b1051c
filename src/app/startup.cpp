/*
 * Runs one start-up of the tool: wait until IsCreoRunning is false, load and validate CurrentEnv,
 * settle interrupted plug-in work, register, then show the search window. Windows and the quit
 * request go through the installed StartupSeams, so an unset seam falls back to a cancel or to
 * nothing.
 */
#include "app/startup.h"

#include <string>

#include "app/app_seams.h"
#include "app/bootstrap_registration.h"
#include "env/current_env.h"
#include "env/env_store.h"
#include "env/env_validation.h"
#include "install/startup_recovery.h"
#include "support/creo_process.h"
#include "support/message_box.h"

namespace app {
namespace {

const std::string kCloseCreoQuestion =
    std::string(kCloseCreoMessage) + "\r\n是，关闭后点是\r\n否，关闭本工具";

// Asks the user to close Creo for as long as it runs; false when the user
// declines.
bool WaitUntilCreoClosed() {
    // Checked again after each Yes, so the question repeats until the process is gone.
    while (support::IsCreoRunning()) {
        if (!support::AskYesNo(kCloseCreoQuestion)) return false;
    }
    return true;
}

bool CurrentEnvIsValid() { return env::ValidateEnvironment(env::CurrentEnv, env::Messages::Quiet); }

int RunEnvironmentWindow() {
    const StartupSeams& seams = GetStartupSeams();
    return seams.runEnvironmentWindow ? seams.runEnvironmentWindow() : kModalCancel;
}

void PostQuitMessage(int exitCode) {
    const StartupSeams& seams = GetStartupSeams();
    if (seams.postQuitMessage) seams.postQuitMessage(exitCode);
}

void RunSearchWindow() {
    const StartupSeams& seams = GetStartupSeams();
    if (seams.runSearchWindow) seams.runSearchWindow();
}

// Finishes or undoes what a run cut off left in the current environment.
void RecoverInterruptedWork() {
    const std::string message =
        install::UnsettledChangesMessage(install::RecoverInterruptedWork(env::CurrentEnv));
    if (!message.empty()) support::ShowMessage(message);
}

}  // namespace

int MainDlg() {
    if (!WaitUntilCreoClosed()) return 1;
    env::CurrentEnv = env::LoadCurrentEnvironment();
    if (!EnsureValidEnvironment()) return 1;
    RecoverInterruptedWork();
    BootstrapRegistration();
    RunSearchWindow();
    return 1;
}

bool EnsureValidEnvironment() {
    if (CurrentEnvIsValid()) return true;
    for (;;) {
        const int result = RunEnvironmentWindow();
        // Reloaded after every window, whatever its result: a cancelled window may still have left
        // a valid saved environment, which then counts.
        env::CurrentEnv = env::LoadCurrentEnvironment();
        if (CurrentEnvIsValid()) return true;
        // Any other result with the environment still invalid opens the window again.
        if (result == kModalCancel) {
            PostQuitMessage(0);
            return false;
        }
    }
}

}  // namespace app
