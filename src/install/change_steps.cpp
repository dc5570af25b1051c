/*
 * Wraps the disk steps that changes are made of (renames, removals and recursive syncs) so that
 * each finished step notifies an optional observer, and so that tests can make chosen paths fail.
 * The observer and refusal hooks are shared globals guarded by one mutex. Each hook is copied out
 * under the lock and called after the lock is released, so a hook may set hooks or take steps
 * itself without blocking on observerMutex.
 */
#include "install/change_steps.h"

#include <mutex>

#include "platform/files.h"
#include "support/delete_file.h"
#include "support/gbk_text.h"

namespace install {
namespace {

std::mutex observerMutex;
std::function<void()> stepObserver;
std::function<bool(const std::string&)> refusedEntries;

// Copies the hook under the lock and calls it outside the lock; an empty hook refuses nothing.
bool Refused(const std::string& path) {
    std::function<bool(const std::string&)> refuse;
    {
        std::lock_guard lock(observerMutex);
        refuse = refusedEntries;
    }
    return refuse && refuse(path);
}

// What a refused entry answers: the file another program keeps open.
platform::files::Status RefusalOf(const std::string& path) {
    // The refusal is reported as an InUse failure naming the path without its trailing separator,
    // so a refused folder reads like a refused file.
    return {platform::files::FailureKind::InUse, 0, support::WithoutTrailingSeparator(path)};
}

}  // namespace

void ChangeStepTaken() {
    std::function<void()> observer;
    {
        std::lock_guard lock(observerMutex);
        observer = stepObserver;
    }
    if (observer) observer();
}

platform::files::Status MoveEntry(const std::string& from, const std::string& to) {
    using support::WithoutTrailingSeparator;
    // Only the source is checked for refusal; a refused move touches nothing and counts no step.
    if (Refused(from)) return RefusalOf(from);
    // Both paths lose their trailing backslash before Rename, since callers pass folder paths that
    // end in one.
    platform::files::Status moved =
        platform::files::Rename(WithoutTrailingSeparator(from), WithoutTrailingSeparator(to));
    if (!moved) return moved;
    // Only a successful rename counts as a step, and the result is a default Status, not the one
    // from the rename.
    ChangeStepTaken();
    return {};
}

bool RemoveEntry(const std::string& path) {
    namespace files = platform::files;
    const auto attributes = files::GetAttributes(path);
    // A path that is already absent counts as removed and takes no step, so repeated removals are
    // harmless.
    if (!attributes) return true;
    if (Refused(path)) return false;
    // A link to a folder is removed as an entry of its own rather than through DeleteFolderTree.
    if (attributes->directory && !attributes->link)
        support::DeleteFolderTree(support::WithoutTrailingSeparator(path));
    else
        support::DeleteFileEvenIfReadOnly(path);
    ChangeStepTaken();
    // The step is counted even when something was left behind; the result comes from checking the
    // path afterwards, not from the delete calls.
    return !files::Exists(path);
}

platform::files::Status SyncFolderTree(const std::string& folder) {
    namespace files = platform::files;
    const std::string path = support::WithoutTrailingSeparator(folder);
    const auto entries = files::ListDirectory(path);
    if (!entries) return files::LastSystemFailure(path);
    for (const files::DirectoryEntry& entry : *entries) {
        const std::string inside = path + "\\" + entry.name;
        // Links are skipped, so the walk never leaves the tree through one.
        if (entry.attributes.link) continue;
        files::Status synced =
            entry.attributes.directory ? SyncFolderTree(inside) : files::SyncFile(inside);
        if (!synced) return synced;
    }
    // The folder itself is synced last, after every entry inside it; the first failure inside has
    // already been returned as is.
    return files::SyncFolder(path);
}

void SetRefusedEntriesForTesting(std::function<bool(const std::string& path)> refuse) {
    std::lock_guard lock(observerMutex);
    refusedEntries = std::move(refuse);
}

void SetChangeStepObserverForTesting(std::function<void()> observer) {
    std::lock_guard lock(observerMutex);
    stepObserver = std::move(observer);
}

}  // namespace install
