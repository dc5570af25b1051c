// The tool as a library with one export, MainDlg: libqvx.so on Linux (its
// version script exports nothing else), qvx.dll on Windows (qvx.def).
#include "app/startup.h"
#include "app/wiring/library_init.h"
#include "platform/system_message.h"

namespace {

// The application object. It starts the window system and the network on the
// first MainDlg call, not when the library is loaded: nothing heavy runs while
// the loader holds its lock, and every other file's globals are ready by then.
// When either cannot start, MainDlg says so and returns at once.
class CqvxApp {
  public:
    CqvxApp() : started_(app::InitInstance()) {
        if (!started_) platform::ShowSystemMessage("窗口系统或网络无法启动，本工具无法运行。");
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

extern "C" int MainDlg() {
    if (!TheApp().Started()) return 1;
    const int result = app::MainDlg();
    app::EndRun();
    return result;
}
