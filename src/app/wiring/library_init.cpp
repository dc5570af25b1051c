/*
 * Starts the framework, then the network, and installs the windows only when both started; EndRun
 * takes the pending quit request.
 */
#include "app/wiring/library_init.h"

#include "app/wiring/install_windows.h"
#include "platform/network.h"
#include "ui/framework/application.h"

namespace app {

bool InitInstance() {
    if (!ui::framework::Initialize()) return false;
    if (!platform::InitializeNetwork()) return false;
    InstallWindows();
    return true;
}

void EndRun() { ui::framework::TakeQuitRequest(); }

}  // namespace app
