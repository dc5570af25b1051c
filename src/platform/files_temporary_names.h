#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Names of the temporary files a crash-safe replace writes beside its target:
// `<target>.~<pid>-<counter>.tmp`. A process killed meanwhile leaves such a
// file behind; the next replace of the same target removes it, but never one
// a running writer may still use.
namespace platform::files::temporaries {

// The temporary name for `target` (a host path) of process `pid`.
std::string Name(const std::string& target, long pid, unsigned counter);

// The process id in `fileName` when it is a temporary name of `targetName`
// exactly as Name builds it.
std::optional<long> WriterOf(std::string_view fileName, std::string_view targetName);

// Reserves a fresh name of this process (`self`) for `target`, marked as being
// written until Release gives it back.
std::string Reserve(const std::string& target, long self);
void Release(const std::string& name);

struct Leftover {
    std::string path;
    long writer = 0;
};

// What the system says about a leftover.
struct SystemQueries {
    std::function<bool(const std::string&)> isPlainFile;
    std::function<bool(long)> isRunning;
    std::function<void(const std::string&)> remove;
};

// Removes the stale leftovers: plain files of a process that no longer runs,
// or of this very process (its id came back, or a replace failed to clean up)
// when no replace of this process is writing them now.
void RemoveStale(const std::vector<Leftover>& leftovers, long self, const SystemQueries& system);

}  // namespace platform::files::temporaries
