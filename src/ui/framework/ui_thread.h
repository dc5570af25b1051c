#pragma once

// Internal to the framework: the user-interface thread and the calls handed
// to it from other threads.

#include <functional>
#include <type_traits>

#include "ui/framework/application.h"

namespace ui::framework {

// Makes the calling thread the user-interface thread (Initialize does).
void BecomeUiThread();
// Whether Initialize has made a thread the user-interface thread.
bool HasUiThread();

// Queues `call` for the user-interface thread, which runs it from its message
// loop (backend::RunPostedCalls), in the order posted. Any thread may post.
void PostToUi(std::function<void()> call);

// Runs `call` on the user-interface thread and waits for it.
template <class F>
auto OnUiThread(F&& call) -> decltype(call()) {
    if (IsUiThread()) return call();
    if constexpr (std::is_void_v<decltype(call())>) {
        SendToUi([&] { call(); });
    } else {
        decltype(call()) result{};
        SendToUi([&] { result = call(); });
        return result;
    }
}

}  // namespace ui::framework
