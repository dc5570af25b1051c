#include "install/environment_lock.h"

#include <map>
#include <mutex>

#include "platform/ticks.h"
#include "support/ansi_case.h"
#include "support/gbk_text.h"

namespace install {
namespace {

constexpr unsigned kRetryMilliseconds = 100;

// The locks this program holds, by lock file (lower case).
std::mutex heldMutex;
std::map<std::string, std::weak_ptr<const platform::files::FileLock>> held;

EnvironmentLock HeldAlready(const std::string& key) {
    const auto found = held.find(key);
    return found == held.end() ? nullptr : found->second.lock();
}

}  // namespace

std::string EnvironmentLockPath(std::string_view startFolder) {
    return support::WithTrailingSeparator(startFolder) + std::string(kLockFileName);
}

EnvironmentLock LockEnvironment(std::string_view startFolder, unsigned waitMilliseconds) {
    return LockFile(EnvironmentLockPath(startFolder), waitMilliseconds);
}

EnvironmentLock LockFile(std::string_view lockPath, unsigned waitMilliseconds) {
    const std::string path(lockPath);
    const std::string key = support::AnsiLower(path);
    const std::uint64_t start = platform::ticks::Milliseconds();
    for (;;) {
        {
            const std::lock_guard<std::mutex> guard(heldMutex);
            if (EnvironmentLock lock = HeldAlready(key)) return lock;
            auto lock = std::make_shared<platform::files::FileLock>();
            if (lock->TryAcquire(path)) {
                held[key] = lock;
                return lock;
            }
        }
        if (platform::ticks::Milliseconds() - start >= waitMilliseconds) return nullptr;
        platform::ticks::Sleep(kRetryMilliseconds);
    }
}

}  // namespace install
