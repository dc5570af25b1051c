#include "install/plugin_folder_update.h"

#include "install/install_paths.h"
#include "platform/files.h"
#include "registration/delete_folder_tree.h"
#include "support/gbk_text.h"

namespace install {
namespace {

namespace files = platform::files;

// Staging and backup names tried in the group folder: ~qvx1.new and
// ~qvx1.old, then ~qvx2..., never a name in use.
constexpr int kNameAttempts = 100;

std::string WithoutTrailingSeparator(std::string folder) {
    if (support::EndsWithSeparator(folder)) folder.pop_back();
    return folder;
}

bool IsFolder(const files::Attributes& attributes) {
    return attributes.directory && !attributes.link;
}

void DeleteTree(const std::string& folder) {
    if (!folder.empty()) registration::DeleteFolderTree(WithoutTrailingSeparator(folder));
}

}  // namespace

PluginFolderUpdate::PluginFolderUpdate(std::string_view pluginFolder, std::string_view groupName,
                                       std::string_view pluginName)
    : rootFolder_(WithoutTrailingSeparator(std::string(pluginFolder))),
      groupFolder_(GroupFolder(pluginFolder, groupName)),
      pluginFolder_(InstallFolder(pluginFolder, groupName, pluginName)) {}

PluginFolderUpdate::~PluginFolderUpdate() { Undo(); }

bool PluginFolderUpdate::Prepare() {
    rootExisted_ = files::IsDirectory(rootFolder_);
    groupExisted_ = files::IsDirectory(groupFolder_);
    for (int n = 1; n <= kNameAttempts; ++n) {
        const std::string base = groupFolder_ + "~qvx" + std::to_string(n);
        if (files::Exists(base + ".new") || files::Exists(base + ".old")) continue;
        staging_ = base + ".new\\";
        backup_ = base + ".old\\";
        return true;
    }
    return false;
}

bool PluginFolderUpdate::Apply() {
    if (staging_.empty() || !files::IsDirectory(staging_) ||
        !files::CreateDirectory(WithoutTrailingSeparator(backup_)) ||
        !EnsureFolder(pluginFolder_) || !MoveTree(staging_, pluginFolder_, backup_)) {
        Undo();
        return false;
    }
    return true;
}

void PluginFolderUpdate::Commit() {
    steps_.clear();
    RemoveOwnFolders(false);
    staging_.clear();
}

void PluginFolderUpdate::Undo() {
    if (staging_.empty()) return;
    RemoveOwnFolders(!UndoSteps());
    staging_.clear();
}

bool PluginFolderUpdate::EnsureFolder(const std::string& folder) {
    if (const auto existing = files::GetAttributes(folder)) return existing->directory;
    if (!files::CreateDirectory(folder)) return false;
    steps_.push_back({Step::Kind::CreatedFolder, folder, {}});
    return true;
}

// Moves every staged file of `from` to the same place under `to`; a file that
// is there already goes to the same place under `backup` first.
bool PluginFolderUpdate::MoveTree(const std::string& from, const std::string& to,
                                  const std::string& backup) {
    const auto entries = files::ListDirectory(from);
    if (!entries) return false;
    for (const files::DirectoryEntry& entry : *entries) {
        const std::string staged = from + entry.name;
        const std::string target = to + entry.name;
        const std::string saved = backup + entry.name;
        if (IsFolder(entry.attributes)) {
            const auto existing = files::GetAttributes(target);
            if (existing && !IsFolder(*existing)) return false;
            if (!EnsureFolder(target) || !files::CreateDirectory(saved)) return false;
            if (!MoveTree(staged + "\\", target + "\\", saved + "\\")) return false;
            continue;
        }
        if (const auto existing = files::GetAttributes(target)) {
            if (IsFolder(*existing) || !files::Rename(target, saved)) return false;
            steps_.push_back({Step::Kind::BackedUp, target, saved});
        }
        if (!files::Rename(staged, target)) return false;
        steps_.push_back({Step::Kind::MovedIn, target, staged});
    }
    return true;
}

// Takes the steps back, last first; false when a replaced file could not be
// put back.
bool PluginFolderUpdate::UndoSteps() {
    bool restored = true;
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
        switch (step->kind) {
            case Step::Kind::CreatedFolder:
                files::RemoveDirectory(WithoutTrailingSeparator(step->path));
                break;
            case Step::Kind::MovedIn:
                if (!files::Rename(step->path, step->other)) {
                    files::SetReadOnly(step->path, false);
                    files::DeleteFile(step->path);
                }
                break;
            case Step::Kind::BackedUp:
                if (!files::Rename(step->other, step->path)) restored = false;
                break;
        }
    }
    steps_.clear();
    return restored;
}

void PluginFolderUpdate::RemoveOwnFolders(bool keepBackup) {
    DeleteTree(staging_);
    if (!keepBackup) DeleteTree(backup_);
    // Only empty folders go: a folder this install created and left empty.
    if (!groupExisted_) files::RemoveDirectory(WithoutTrailingSeparator(groupFolder_));
    if (!rootExisted_) files::RemoveDirectory(rootFolder_);
}

}  // namespace install
