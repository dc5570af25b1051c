#include "install/change_steps.h"

#include <mutex>

namespace install {
namespace {

std::mutex observerMutex;
std::function<void()> stepObserver;

}  // namespace

void ChangeStepTaken() {
    std::function<void()> observer;
    {
        std::lock_guard lock(observerMutex);
        observer = stepObserver;
    }
    if (observer) observer();
}

void SetChangeStepObserverForTesting(std::function<void()> observer) {
    std::lock_guard lock(observerMutex);
    stepObserver = std::move(observer);
}

}  // namespace install
