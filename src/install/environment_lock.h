#pragma once

#include <memory>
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

// Takes the lock of the file `lockPath`, waiting up to `waitMilliseconds`
// while another program holds it; empty when it stayed held (or the lock
// file cannot be made).
EnvironmentLock LockFile(std::string_view lockPath, unsigned waitMilliseconds);

// Takes the lock of the environment whose start folder is `startFolder`, as
// LockFile does.
EnvironmentLock LockEnvironment(std::string_view startFolder, unsigned waitMilliseconds);
inline EnvironmentLock LockEnvironment(const env::EnvEntry& environment,
                                       unsigned waitMilliseconds) {
    return LockEnvironment(environment.spath, waitMilliseconds);
}

}  // namespace install
