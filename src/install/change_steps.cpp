#include "install/change_steps.h"

#include <mutex>

#include "platform/files.h"
#include "registration/delete_folder_tree.h"
#include "support/delete_file.h"
#include "support/gbk_text.h"

namespace install {
namespace {

std::mutex observerMutex;
std::function<void()> stepObserver;
std::function<bool(const std::string&)> refusedEntries;

bool Refused(const std::string& path) {
    std::function<bool(const std::string&)> refuse;
    {
        std::lock_guard lock(observerMutex);
        refuse = refusedEntries;
    }
    return refuse && refuse(path);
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

bool MoveEntry(const std::string& from, const std::string& to) {
    using support::WithoutTrailingSeparator;
    if (Refused(from)) return false;
    if (!platform::files::Rename(WithoutTrailingSeparator(from), WithoutTrailingSeparator(to)))
        return false;
    ChangeStepTaken();
    return true;
}

bool RemoveEntry(const std::string& path) {
    namespace files = platform::files;
    const auto attributes = files::GetAttributes(path);
    if (!attributes) return true;
    if (Refused(path)) return false;
    if (attributes->directory && !attributes->link)
        registration::DeleteFolderTree(support::WithoutTrailingSeparator(path));
    else
        support::DeleteFileEvenIfReadOnly(path);
    ChangeStepTaken();
    return !files::Exists(path);
}

bool SyncFolderTree(const std::string& folder) {
    namespace files = platform::files;
    const std::string path = support::WithoutTrailingSeparator(folder);
    const auto entries = files::ListDirectory(path);
    if (!entries) return false;
    for (const files::DirectoryEntry& entry : *entries) {
        const std::string inside = path + "\\" + entry.name;
        if (entry.attributes.link) continue;
        if (!(entry.attributes.directory ? SyncFolderTree(inside) : files::SyncFile(inside)))
            return false;
    }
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
