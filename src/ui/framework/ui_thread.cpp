#include "ui/framework/ui_thread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "ui/framework/backend.h"

namespace ui::framework {
namespace {

// The thread that runs the windows; unset until Initialize. Made on first use,
// so that no initialiser of this file can reset it after it was set.
std::thread::id& UiThread() {
    static std::thread::id uiThread;
    return uiThread;
}

// The calls waiting for the user-interface thread. Only the wake-up goes
// through the window system; the calls themselves cross under this lock.
struct PostedCalls {
    std::mutex mutex;
    std::deque<std::function<void()>> calls;
};

PostedCalls& Posted() {
    static PostedCalls posted;
    return posted;
}

// The next posted call (or an empty one), and whether more wait after it.
std::pair<std::function<void()>, bool> TakePostedCall() {
    PostedCalls& posted = Posted();
    std::lock_guard lock(posted.mutex);
    if (posted.calls.empty()) return {};
    std::function<void()> call = std::move(posted.calls.front());
    posted.calls.pop_front();
    return {std::move(call), !posted.calls.empty()};
}

}  // namespace

void BecomeUiThread() { UiThread() = std::this_thread::get_id(); }

bool HasUiThread() { return UiThread() != std::thread::id(); }

bool IsUiThread() {
    const std::thread::id uiThread = UiThread();
    return uiThread == std::thread::id() || std::this_thread::get_id() == uiThread;
}

void PostToUi(std::function<void()> call) {
    {
        PostedCalls& posted = Posted();
        std::lock_guard lock(posted.mutex);
        posted.calls.push_back(std::move(call));
    }
    backend::WakeUiThread();
}

// One call at a time. A call may run a message loop of its own (a dialog a
// robot step opens): the thread is woken again first, so that the calls
// after it run inside that loop, however the backend counts its wake-ups.
void backend::RunPostedCalls() {
    for (;;) {
        auto [call, more] = TakePostedCall();
        if (!call) return;
        if (more) WakeUiThread();
        call();
    }
}

void SendToUi(const std::function<void()>& call) {
    if (IsUiThread()) {
        call();
        return;
    }
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    PostToUi([&] {
        call();
        std::lock_guard lock(mutex);
        done = true;
        doneChanged.notify_one();
    });
    std::unique_lock lock(mutex);
    doneChanged.wait(lock, [&] { return done; });
}

}  // namespace ui::framework
