#include <atomic>
#include <exception>
#include <memory>
#include <thread>

#include "ui/framework/application.h"
#include "ui/framework/automation.h"
#include "ui/framework/backend.h"
#include "ui/framework/ui_thread.h"

namespace ui::framework {
namespace {

int busyDepth = 0;

}  // namespace

void RunWhileBusy(const std::function<void()>& work) {
    if (!HasUiThread() || !IsUiThread()) {
        work();
        return;
    }
    ++busyDepth;
    // The automation looks at the windows once the wait handles messages (not
    // at all when the work is over before).
    auto waiting = std::make_shared<bool>(true);
    PostToUi([waiting] {
        if (Automation* automation = CurrentAutomation(); automation && *waiting)
            automation->WhileBusy();
    });
    std::atomic<bool> done = false;
    std::exception_ptr failure;
    std::thread helper([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        PostToUi([] {});  // wakes the wait
    });
    backend::PumpWhileBusy([&] { return done.load(); });
    *waiting = false;
    helper.join();
    --busyDepth;
    if (failure) std::rethrow_exception(failure);
}

bool IsBusy() { return busyDepth > 0; }

}  // namespace ui::framework
