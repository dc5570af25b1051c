/*
 * Records each disk change that the POSIX file services report while a test has recording on,
 * together with what undoing it takes, in one list guarded by one mutex. Each change holds the set
 * of paths whose sync makes it durable. FileSynced and FolderSynced erase paths from those sets
 * and drop changes whose sets are empty. DropUnsyncedForTesting undoes what is left, newest first.
 * A rename rewrites the paths of older changes through FollowRename, so that their undo finds the
 * current locations. KeepBeforeRename has to run before a rename and EntryRenamed after it.
 */
#include "platform/files_unsynced.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace platform::files {
namespace {

namespace fs = std::filesystem;

// What a change did, with what it takes to take it back, and what must be
// synced before it is durable.
struct Change {
    // Wrote is a file's content, Made a folder created, Renamed an entry moved, Deleted a file
    // removed, Removed an empty folder removed.
    enum class Kind { Wrote, Made, Renamed, Deleted, Removed } kind;
    std::string path;                   // where it is now (the target of a rename)
    std::string from;                   // a rename's source
    std::optional<std::string> before;  // a file's bytes before it was written or deleted
    std::optional<fs::path> replaced;   // a rename's target before: a copy of it
    // Once this set is empty the change is durable and leaves the list.
    std::set<std::string> pending;      // folders (and, for Wrote, the file) not yet synced
};

std::mutex mutex;
bool recording = false;
std::vector<Change> changes;
fs::path savedFolder;  // copies of what renames replaced
int saved = 0;

// "/a/b" gives "/a". "/b" gives "/" because its slash is at 0, and "b" gives "/" too.
std::string Parent(const std::string& host) {
    const auto slash = host.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : host.substr(0, slash);
}

// Returns nullopt when the file can't be opened, and then nothing is restored.
std::optional<std::string> ContentOf(const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& host, const std::string& bytes) {
    std::ofstream(host, std::ios::binary | std::ios::trunc) << bytes;
}

// `path` below `from` (or `from` itself) renamed to below `to`.
bool Moved(std::string& path, const std::string& from, const std::string& to) {
    if (path == from) {
        path = to;
        return true;
    }
    if (path.size() > from.size() && path.compare(0, from.size(), from) == 0 &&
        path[from.size()] == '/') {
        path = to + path.substr(from.size());
        return true;
    }
    return false;
}

// The changes before `end` follow a rename from `from` to `to`.
void FollowRename(std::size_t end, const std::string& from, const std::string& to) {
    for (std::size_t i = 0; i < end; ++i) {
        Change& change = changes[i];
        Moved(change.path, from, to);
        Moved(change.from, from, to);
        std::set<std::string> pending;
        for (std::string folder : change.pending) {
            Moved(folder, from, to);
            pending.insert(folder);
        }
        change.pending = std::move(pending);
    }
}

// A change with no pending path is already durable, so it is not kept.
void Add(Change change) {
    if (!change.pending.empty()) changes.push_back(std::move(change));
}

void TakeBack(std::size_t index) {
    Change& change = changes[index];
    std::error_code ignored;
    switch (change.kind) {
        case Change::Kind::Wrote:
            if (change.before) {
                Write(change.path, *change.before);
            } else {
                fs::remove(change.path, ignored);
            }
            break;
        case Change::Kind::Made:
            fs::remove_all(change.path, ignored);
            break;
        // The entry is moved back, then the saved copy of what it replaced goes back to its place.
        // Only the older changes, those before `index`, have their paths turned back.
        case Change::Kind::Renamed:
            fs::rename(change.path, change.from, ignored);
            if (change.replaced) fs::rename(*change.replaced, change.path, ignored);
            FollowRename(index, change.path, change.from);
            break;
        case Change::Kind::Deleted:
            // A deleted file whose bytes couldn't be read comes back empty.
            Write(change.path, change.before.value_or(std::string()));
            break;
        case Change::Kind::Removed:
            // Newest first, a removal is undone before the deletions inside the folder, so the
            // folder exists again when its files are restored.
            fs::create_directory(change.path, ignored);
            break;
    }
}

}  // namespace

void StartRecordingUnsyncedForTesting() {
    std::lock_guard lock(mutex);
    changes.clear();
    // The random number gives each run its own folder for copies.
    savedFolder =
        fs::temp_directory_path() / ("qvx-unsynced-" + std::to_string(std::random_device()()));
    fs::create_directories(savedFolder);
    recording = true;
}

void DropUnsyncedForTesting() {
    std::lock_guard lock(mutex);
    recording = false;
    // Each change is undone against the state it left behind; `i-- > 0` counts down without an
    // unsigned wrap.
    for (std::size_t i = changes.size(); i-- > 0;) TakeBack(i);
    changes.clear();
    std::error_code ignored;
    fs::remove_all(savedFolder, ignored);
}

namespace unsynced {

bool Recording() {
    std::lock_guard lock(mutex);
    return recording;
}

void FileWritten(const std::string& host, bool existed) {
    std::lock_guard lock(mutex);
    if (!recording) return;
    Change change{
        Change::Kind::Wrote, host, {}, existed ? ContentOf(host) : std::nullopt, {}, {host}};
    if (!existed) change.pending.insert(Parent(host));
    Add(std::move(change));
}

void EntryCreated(const std::string& host) {
    std::lock_guard lock(mutex);
    if (recording) Add({Change::Kind::Made, host, {}, {}, {}, {Parent(host)}});
}

std::optional<std::string> KeepBeforeRename(const std::string& to) {
    std::lock_guard lock(mutex);
    std::error_code error;
    // symlink_status does not follow links, so only a regular file standing at `to` itself is
    // copied.
    if (!recording || !fs::is_regular_file(fs::symlink_status(to, error))) return std::nullopt;
    // `saved` is not reset between runs, so each copy gets a new number.
    const fs::path copy = savedFolder / std::to_string(++saved);
    if (!fs::copy_file(to, copy, error)) return std::nullopt;
    return copy.string();
}

void EntryRenamed(const std::string& from, const std::string& to,
                  const std::optional<std::string>& replacedCopy) {
    std::lock_guard lock(mutex);
    if (!recording) return;
    Change change{Change::Kind::Renamed, to, from, {}, {}, {Parent(from), Parent(to)}};
    if (replacedCopy) change.replaced = fs::path(*replacedCopy);
    // This runs before Add, so only the older changes move to the new place and this rename keeps
    // its own paths.
    FollowRename(changes.size(), from, to);
    Add(std::move(change));
}

void EntryDeleted(const std::string& host) {
    std::lock_guard lock(mutex);
    if (recording) Add({Change::Kind::Deleted, host, {}, ContentOf(host), {}, {Parent(host)}});
}

void FolderRemoved(const std::string& host) {
    std::lock_guard lock(mutex);
    if (recording) Add({Change::Kind::Removed, host, {}, {}, {}, {Parent(host)}});
}

void FileSynced(const std::string& host) {
    std::lock_guard lock(mutex);
    for (Change& change : changes)
        if (change.kind == Change::Kind::Wrote && change.path == host) change.pending.erase(host);
    std::erase_if(changes, [](const Change& change) { return change.pending.empty(); });
}

void FolderSynced(const std::string& host) {
    std::lock_guard lock(mutex);
    // Syncing a folder clears it from every change that names it, whatever its kind.
    for (Change& change : changes) change.pending.erase(host);
    std::erase_if(changes, [](const Change& change) { return change.pending.empty(); });
}

}  // namespace unsynced
}  // namespace platform::files
