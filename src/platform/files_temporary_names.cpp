/*
 * Builds and parses the names of ReplaceFile's temporary files, and keeps one process-wide set of
 * the names this process is writing now, guarded by one mutex. Reserve adds a name and Release
 * takes it out. WriterOf turns a folder entry back into its writer's id. RemoveStale checks that
 * set under the same lock, so a leftover carrying this process's id is deleted only while no
 * replace holds it.
 */
#include "platform/files_temporary_names.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>

#include "platform/decimal.h"

namespace platform::files::temporaries {
namespace {

// Process ids are written with up to 9 digits.
constexpr int kLargestPid = 999'999'999;

std::mutex inUseMutex;
std::set<std::string> inUse;  // temporary files this process is writing

}  // namespace

// For example, Name("C:/d/log.txt", 42, 7) gives "C:/d/log.txt.~42-7.tmp".
std::string Name(const std::string& target, long pid, unsigned counter) {
    return target + ".~" + std::to_string(pid) + "-" + std::to_string(counter) + ".tmp";
}

std::optional<long> WriterOf(std::string_view fileName, std::string_view targetName) {
    const std::string prefix = std::string(targetName) + ".~";
    constexpr std::string_view kSuffix = ".tmp";
    if (!fileName.starts_with(prefix) || !fileName.ends_with(kSuffix)) return std::nullopt;
    fileName.remove_prefix(prefix.size());
    fileName.remove_suffix(kSuffix.size());
    // "log.txt.~42.tmp" has no dash, so it is no temporary name of "log.txt".
    const std::size_t dash = fileName.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::optional<int> pid = ParseDecimal(fileName.substr(0, dash), kLargestPid);
    // The counter part must parse as well, so "log.txt.~42-x.tmp" is rejected.
    if (!pid || !ParseDecimal(fileName.substr(dash + 1))) return std::nullopt;
    return *pid;
}

std::string Reserve(const std::string& target, long self) {
    // Being atomic, the counter gives threads that reserve at the same moment different names.
    static std::atomic<unsigned> counter{0};
    std::string name = Name(target, self, counter++);
    std::lock_guard lock(inUseMutex);
    inUse.insert(name);
    return name;
}

void Release(const std::string& name) {
    std::lock_guard lock(inUseMutex);
    inUse.erase(name);
}

void RemoveStale(const std::vector<Leftover>& leftovers, long self, const SystemQueries& system) {
    std::lock_guard lock(inUseMutex);
    for (const Leftover& leftover : leftovers) {
        if (!system.isPlainFile(leftover.path)) continue;
        // A name of this process that is still in the set belongs to a replace running on another
        // thread, so it is kept.
        const bool stale = leftover.writer == self ? inUse.count(leftover.path) == 0
                                                   : !system.isRunning(leftover.writer);
        if (stale) system.remove(leftover.path);
    }
}

}  // namespace platform::files::temporaries
