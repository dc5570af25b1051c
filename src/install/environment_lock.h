#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "env/env_entry.h"
#include "platform/file_lock.h"

// One environment, one writer: every run that changes an environment's
// plug-ins and registration files (the windows or qvxctl) holds the lock of
// its start folder meanwhile, so two runs never interleave their edits.
namespace install {

inline constexpr std::string_view kLockFileName = "~qvx.lock";
inline constexpr std::string_view kEnvironmentBusyMessage =
    "另一个程序正在修改该环境，请稍后再试。";

// The lock file of an environment: its start folder + kLockFileName.
std::string EnvironmentLockPath(std::string_view startFolder);

// The lock of one environment, held as long as any copy of it lives. A
// program that holds it already gets it again at once (a command holding it
// throughout may run changes that take it themselves).
using EnvironmentLock = std::shared_ptr<const platform::files::FileLock>;

// A lock taken only when nobody holds it: no wait.
inline constexpr unsigned kNoWait = 0;

// Who holds a lock, as the holder wrote it into the lock file.
struct LockHolder {
    std::string program;  // its executable's file name
    int processId = 0;
};

// Why a lock was not taken.
struct LockRefusal {
    bool cannotBeMade = false;  // the lock file could not be made or opened
    std::string lockPath;
    std::optional<LockHolder> holder;  // of a held lock, when the holder said
};

// Takes the lock of the file `lockPath`, waiting up to `waitMilliseconds`
// while another program holds it, and writes this program's name and
// process id into it; empty when it stayed held or the lock file cannot be
// made (`refusal`, when given, says which, and who holds it).
EnvironmentLock LockFile(std::string_view lockPath, unsigned waitMilliseconds,
                         LockRefusal* refusal = nullptr);

// Takes the lock of the environment whose start folder is `startFolder`, as
// LockFile does.
EnvironmentLock LockEnvironment(std::string_view startFolder, unsigned waitMilliseconds,
                                LockRefusal* refusal = nullptr);
inline EnvironmentLock LockEnvironment(const env::EnvEntry& environment, unsigned waitMilliseconds,
                                       LockRefusal* refusal = nullptr) {
    return LockEnvironment(environment.spath, waitMilliseconds, refusal);
}

// What the user is told when an environment's lock was refused: who holds
// it, or that the lock file cannot be made there.
std::string EnvironmentBusyMessage(const LockRefusal& refusal);

// The stable ASCII code of a refusal, for scripts: "environment-busy", or
// "lock-unavailable" when the lock file cannot be made.
std::string_view LockRefusalCode(const LockRefusal& refusal);

}  // namespace install
