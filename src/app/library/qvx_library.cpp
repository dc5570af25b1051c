// libqvx.so: the tool as a library with one export, MainDlg.
#include <cstdio>

#include "app/startup.h"
#include "app/windows/library_init.h"

namespace {

// The application object: its construction at load time is the library's
// initialisation. When the window system or the network cannot start, the
// library stays loaded but unusable: MainDlg says so and returns at once.
struct CqvxApp {
    CqvxApp() : started(app::InitInstance()) {
        if (!started)
            std::fputs("qvx: the window system or the network could not be started\n", stderr);
    }
    bool started;
};

const CqvxApp theApp;

}  // namespace

extern "C" __attribute__((visibility("default"))) int MainDlg() {
    if (!theApp.started) return 1;
    return app::MainDlg();
}
