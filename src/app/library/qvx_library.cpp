// libqvx.so: the tool as a library with one export, MainDlg.
#include <cstdio>

#include "app/startup.h"
#include "app/wiring/library_init.h"

namespace {

// The application object. It starts the window system and the network on the
// first MainDlg call, not when the library is loaded: nothing heavy runs while
// the loader holds its lock, and every other file's globals are ready by then.
// When either cannot start, MainDlg says so and returns at once.
class CqvxApp {
  public:
    CqvxApp() : started_(app::InitInstance()) {
        if (!started_)
            std::fputs("qvx: the window system or the network could not be started\n", stderr);
    }
    bool Started() const { return started_; }

  private:
    bool started_;
};

const CqvxApp& TheApp() {
    static const CqvxApp theApp;
    return theApp;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int MainDlg() {
    if (!TheApp().Started()) return 1;
    return app::MainDlg();
}
