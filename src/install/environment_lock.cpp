/*
 * Takes one lock file per environment, shared by every process. A table for the whole program lets
 * repeated requests from this program reuse one live lock. LockFile loops: under heldMutex it
 * either reuses a living lock stored for the lower-cased path, or tries to acquire a new one and
 * records it as a weak pointer. Otherwise it sleeps and retries until the wait runs out, then
 * fills the refusal from the last attempt and from the holder line read out of the file.
 */
#include "install/environment_lock.h"

#include <map>
#include <mutex>

#include "platform/files.h"
#include "platform/process_snapshot.h"
#include "platform/ticks.h"
#include "support/ansi_case.h"
#include "support/gbk_text.h"

namespace install {
namespace {

// The pause between attempts. A kNoWait call makes exactly one attempt, because the elapsed time
// is already at least 0 after it.
constexpr unsigned kRetryMilliseconds = 100;

// The locks this program holds, by lock file (lower case).
std::mutex heldMutex;
// Weak pointers keep no lock alive: an entry whose lock has gone yields null and is overwritten by
// the next acquire.
std::map<std::string, std::weak_ptr<const platform::files::FileLock>> held;

// The caller must hold heldMutex.
EnvironmentLock HeldAlready(const std::string& key) {
    const auto found = held.find(key);
    return found == held.end() ? nullptr : found->second.lock();
}

// "<process id> <program>": the line a holder writes into its lock file.
std::string HolderText() {
    const platform::processes::ProcessEntry self = platform::processes::CurrentProcess();
    return std::to_string(self.id) + " " + self.executableName;
}

// Expects "<digits> <program>"; any other shape yields no holder.
std::optional<LockHolder> ReadHolder(const std::string& lockPath) {
    const std::optional<std::string> text = platform::files::ReadFile(lockPath);
    if (!text) return std::nullopt;
    const std::size_t blank = text->find(' ');
    if (blank == 0 || blank == std::string::npos || blank + 1 >= text->size()) return std::nullopt;
    int id = 0;
    for (std::size_t i = 0; i < blank; ++i) {
        // Checking id > 99999999 before multiplying keeps the value within int: at most nine
        // digits are accepted.
        if ((*text)[i] < '0' || (*text)[i] > '9' || id > 99999999) return std::nullopt;
        id = id * 10 + ((*text)[i] - '0');
    }
    std::string program = text->substr(blank + 1);
    // Trailing CR and LF are dropped, so "1234 app.exe\r\n" gives id 1234 and program "app.exe".
    while (!program.empty() && (program.back() == '\r' || program.back() == '\n'))
        program.pop_back();
    // A holder that ended before letting go left its line: it holds nothing.
    if (program.empty() || !platform::processes::IsRunning({id, program})) return std::nullopt;
    return LockHolder{std::move(program), id};
}

}  // namespace

std::string EnvironmentLockPath(std::string_view startFolder) {
    return support::WithTrailingSeparator(startFolder) + std::string(kLockFileName);
}

EnvironmentLock LockEnvironment(std::string_view startFolder, unsigned waitMilliseconds,
                                LockRefusal* refusal) {
    return LockFile(EnvironmentLockPath(startFolder), waitMilliseconds, refusal);
}

EnvironmentLock LockFile(std::string_view lockPath, unsigned waitMilliseconds,
                         LockRefusal* refusal) {
    const std::string path(lockPath);
    // Lower-casing the key makes paths that differ only in letter case share one entry.
    const std::string key = support::AnsiLower(path);
    const std::uint64_t start = platform::ticks::Milliseconds();
    for (;;) {
        platform::files::LockAttempt attempt = platform::files::LockAttempt::Held;
        {
            const std::lock_guard<std::mutex> guard(heldMutex);
            // A lock this program already holds is returned without touching the file, so nested
            // callers never wait on themselves.
            if (EnvironmentLock lock = HeldAlready(key)) return lock;
            // Who held it is no longer said once it is let go.
            const std::shared_ptr<platform::files::FileLock> lock(
                new platform::files::FileLock, [](platform::files::FileLock* released) {
                    released->WriteContent({});
                    delete released;
                });
            // Acquire runs under heldMutex, so two threads of this program cannot both create a
            // lock for the same key.
            attempt = lock->Acquire(path);
            if (attempt == platform::files::LockAttempt::Acquired) {
                // The holder line is written only once the lock is held, and the lock is stored in
                // the table before it is returned.
                lock->WriteContent(HolderText());
                held[key] = lock;
                return lock;
            }
        }
        // The deadline is checked after the attempt, so every call tries at least once; the
        // elapsed time comes from the tick count.
        if (platform::ticks::Milliseconds() - start >= waitMilliseconds) {
            if (refusal)
                *refusal = {attempt == platform::files::LockAttempt::CannotOpen, path,
                            ReadHolder(path)};
            return nullptr;
        }
        platform::ticks::Sleep(kRetryMilliseconds);
    }
}

std::string EnvironmentBusyMessage(const LockRefusal& refusal) {
    // Three cases: the file cannot be made, a busy lock whose holder is unknown (the fixed text),
    // or a busy lock naming the program and its process id.
    if (refusal.cannotBeMade)
        return "无法建立锁文件“" + refusal.lockPath +
               "”，该环境现在无法修改。\r\n请检查起始位置文件夹是否存在并可写。";
    if (!refusal.holder) return std::string(kEnvironmentBusyMessage);
    return "另一个程序（" + refusal.holder->program + "，进程号 " +
           std::to_string(refusal.holder->processId) + "）正在修改该环境，请稍后再试。";
}

std::string_view LockRefusalCode(const LockRefusal& refusal) {
    return refusal.cannotBeMade ? "lock-unavailable" : "environment-busy";
}

}  // namespace install
