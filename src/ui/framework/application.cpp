/*
 * Holds the framework's process-wide state in file-scope variables: whether start-up ran, the
 * pending quit request with its exit code, and the installed automation. The quit state is read
 * and written only inside OnUiThread calls, so other threads reach it by way of the user-interface
 * thread.
 */
#include "ui/framework/application.h"

#include "ui/framework/automation.h"
#include "ui/framework/backend.h"
#include "ui/framework/dialog_impl.h"
#include "ui/framework/message_boxes.h"
#include "ui/framework/ui_thread.h"

namespace ui::framework {
namespace {

bool initialized = false;
bool quitPending = false;
int quitCode = 0;
Automation* automation = nullptr;

}  // namespace

bool Initialize() {
    if (initialized) return true;
    // If the backend fails to start, initialized stays false, so a later call tries again.
    if (!backend::Initialize()) return false;
    initialized = true;
    BecomeUiThread();
    InstallMessageBoxes();
    return true;
}

void PostQuitMessage(int exitCode) {
    OnUiThread([&] {
        quitPending = true;
        quitCode = exitCode;
        EndAllModalLoops();
    });
}

bool IsQuitPending() {
    return OnUiThread([] { return quitPending; });
}

bool TakeQuitRequest(int* exitCode) {
    return OnUiThread([&] {
        if (!quitPending) return false;
        if (exitCode) *exitCode = quitCode;
        // Taking the request clears the flag, so a second call returns false until PostQuitMessage
        // runs again.
        quitPending = false;
        return true;
    });
}

void OpenInBrowser(const std::string& url) {
    // While an automation is installed, it receives the address and no browser is opened.
    if (automation) {
        automation->OpenInBrowser(url);
        return;
    }
    backend::OpenUrl(url);
}

Automation* SetAutomation(Automation* next) {
    Automation* previous = automation;
    automation = next;
    return previous;
}

Automation* CurrentAutomation() { return automation; }

}  // namespace ui::framework
