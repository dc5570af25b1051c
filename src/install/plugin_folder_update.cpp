#include "install/plugin_folder_update.h"

#include <mutex>

#include "install/change_steps.h"
#include "install/install_paths.h"
#include "platform/files.h"
#include "registration/registration_file.h"
#include "support/gbk_text.h"

namespace install {
namespace {

namespace files = platform::files;
namespace RF = registration::RegistrationFile;
using support::WithoutTrailingSeparator;

bool IsPlainFolder(const files::Attributes& attributes) {
    return attributes.directory && !attributes.link;
}

bool IsPlainFolder(std::string_view path) {
    const auto attributes = files::GetAttributes(path);
    return attributes && IsPlainFolder(*attributes);
}

// A folder and the missing folders above it.
files::Status CreateFolderPath(std::string_view folder) {
    const std::string path = WithoutTrailingSeparator(folder);
    if (path.empty() || files::IsDirectory(path)) return {};
    const std::string_view parent = support::FolderPart(path);
    if (!parent.empty())
        if (files::Status created = CreateFolderPath(parent); !created) return created;
    return files::CreateDirectory(path);
}

// What refused a folder change that is no file's failure: the folder.
files::Status FolderRefusal(const std::string& folder) {
    return {files::FailureKind::Other, 0, WithoutTrailingSeparator(folder)};
}

// Collects the entries of `oldFolder` that `newFolder` does not hold (paths
// below both, after `relative`); false when an entry is a folder in one and
// not in the other.
bool CollectKept(const std::string& oldFolder, const std::string& newFolder,
                 const std::string& relative, std::vector<std::string>& kept) {
    const auto entries = files::ListDirectory(oldFolder + relative);
    if (!entries) return false;
    for (const files::DirectoryEntry& entry : *entries) {
        const std::string path = relative + entry.name;
        const auto staged = files::GetAttributes(newFolder + path);
        if (!staged) {
            kept.push_back(path);
        } else if (IsPlainFolder(entry.attributes) != IsPlainFolder(*staged)) {
            return false;
        } else if (IsPlainFolder(entry.attributes) &&
                   !CollectKept(oldFolder, newFolder, path + "\\", kept)) {
            return false;
        }
    }
    return true;
}

}  // namespace

PluginFolderUpdate::PluginFolderUpdate(std::string_view pluginFolder, std::string_view groupName,
                                       std::string_view pluginName)
    : rootFolder_(support::WithTrailingSeparator(pluginFolder)),
      groupFolder_(GroupFolder(pluginFolder, groupName)),
      pluginFolder_(InstallFolder(pluginFolder, groupName, pluginName)),
      journal_(NewJournal(ChangeJournal::Kind::Replace, pluginName)) {}

PluginFolderUpdate::~PluginFolderUpdate() { Undo(); }

PluginFolderUpdate::Preparation PluginFolderUpdate::Prepare() {
    // Changes of one program may be prepared on several threads at once:
    // one at a time they settle the group folder, find their free number
    // and start their journals, so that no two take the same names.
    static std::mutex preparing;
    const std::lock_guard lock(preparing);
    if (!SettleBeforeChange(groupFolder_, pluginFolder_)) return Preparation::Unsettled;
    cause_ = CreateFolders();
    const auto number = cause_ ? FreeChangeNumber(groupFolder_) : std::nullopt;
    if (!number) {
        if (cause_) cause_ = FolderRefusal(groupFolder_);
        Undo();
        return Preparation::FolderRefused;
    }
    number_ = *number;
    names_ = NamesOfChange(groupFolder_, number_);
    cause_ = StartJournal();
    return cause_ ? Preparation::Ready : Preparation::FolderRefused;
}

files::Status PluginFolderUpdate::CreateFolders() {
    // Known from the first journal on: the next run must tell the old folder
    // from a new one that took its place.
    journal_.hadPlugin = files::Exists(pluginFolder_);
    journal_.createdRoot = !files::IsDirectory(rootFolder_);
    journal_.createdGroup = !files::IsDirectory(groupFolder_);
    if (Status created = CreateFolderPath(rootFolder_); !created) return created;
    return CreateFolderPath(groupFolder_);
}

files::Status PluginFolderUpdate::StartJournal() {
    active_.emplace(names_.journal);
    Status started = SyncCreatedFolders();
    if (started) started = WriteJournal(names_.journal, journal_);
    if (!started) {
        Undo();
        return started;
    }
    ChangeStepTaken();
    return {};
}

PluginFolderUpdate::Result PluginFolderUpdate::Install(
    std::string_view block, std::string_view name,
    const std::vector<std::string>& registrationFiles) {
    if (!active_ || !IsPlainFolder(names_.staging))
        return Refuse(Result::FolderRefused, FolderRefusal(names_.staging));
    const auto existing = files::GetAttributes(pluginFolder_);
    if (existing.has_value() != journal_.hadPlugin || (existing && !existing->directory))
        return Refuse(Result::FolderRefused, FolderRefusal(pluginFolder_));
    if (journal_.hadPlugin && !CollectKept(pluginFolder_, names_.staging, {}, journal_.keptEntries))
        return Refuse(Result::FolderRefused, FolderRefusal(pluginFolder_));
    if (Status prepared = PrepareRegistration(name, registrationFiles); !prepared)
        return Refuse(Result::RegistrationFailed, prepared);
    // What was unpacked is on the disk before it takes the old folder's place.
    if (Status synced = SyncFolderTree(names_.staging); !synced)
        return Refuse(Result::FolderRefused, synced);
    if (Status written = WriteJournal(names_.journal, journal_); !written)
        return Refuse(Result::FolderRefused, written);
    ChangeStepTaken();
    Status moved = MoveKeptEntries();
    if (moved) moved = SwapFolders();
    if (!moved) return Refuse(Result::FolderRefused, moved);
    if (Status registered =
            RF::ReplaceBlock(journal_.registration, name, block, RF::MissingBlock::Append);
        !registered)
        return Refuse(Result::RegistrationFailed, registered);
    ChangeStepTaken();
    // The commit: from here on the next run finishes the change instead of
    // undoing it, so what it relies on is on the disk first.
    if (Status synced = SyncMovedEntries(); !synced) return Refuse(Result::FolderRefused, synced);
    journal_.state = ChangeJournal::State::Committed;
    if (Status committed = WriteJournal(names_.journal, journal_); !committed) {
        journal_.state = ChangeJournal::State::Prepared;
        return Refuse(Result::RegistrationFailed, committed);
    }
    ChangeStepTaken();
    SettleChange(groupFolder_, number_, journal_);
    active_.reset();
    journal_.createdGroup = journal_.createdRoot = false;
    cause_ = {};
    return Result::Installed;
}

bool PluginFolderUpdate::Undo() {
    if (!active_) {
        // Nothing was written but perhaps the folders above the plug-in's.
        if (journal_.createdGroup) files::RemoveDirectory(WithoutTrailingSeparator(groupFolder_));
        if (journal_.createdRoot) files::RemoveDirectory(WithoutTrailingSeparator(rootFolder_));
        journal_.createdGroup = journal_.createdRoot = false;
        return true;
    }
    journal_.state = ChangeJournal::State::Prepared;
    const bool settled = SettleChange(groupFolder_, number_, journal_);
    active_.reset();
    return settled;
}

PluginFolderUpdate::Result PluginFolderUpdate::Refuse(Result result, Status cause) {
    cause_ = std::move(cause);
    return Undo() ? result : Result::Unsettled;
}

// Notes which registration file the block goes to, once a copy of it is kept.
files::Status PluginFolderUpdate::PrepareRegistration(
    std::string_view name, const std::vector<std::string>& registrationFiles) {
    const std::string target = RF::UpsertTarget(name, registrationFiles);
    if (target.empty()) return {files::FailureKind::NotFound, 0, {}};
    const bool existed = files::Exists(target);
    if (existed) {
        const auto before = files::ReadFile(target);
        if (!before) return files::LastSystemFailure(target);
        if (Status kept = files::ReplaceFile(names_.registrationCopy, *before); !kept) return kept;
        ChangeStepTaken();
    }
    journal_.registration = target;
    journal_.registrationExisted = existed;
    return {};
}

files::Status PluginFolderUpdate::MoveKeptEntries() {
    for (const std::string& kept : journal_.keptEntries) {
        if (Status moved = MoveEntry(pluginFolder_ + kept, names_.staging + kept); !moved)
            return moved;
    }
    return {};
}

// The folders this change made hold its journal: their own entries are on
// the disk before the journal is written into them.
files::Status PluginFolderUpdate::SyncCreatedFolders() const {
    const std::string root = WithoutTrailingSeparator(rootFolder_);
    if (journal_.createdRoot)
        if (Status synced = files::SyncFolder(support::FolderPart(root)); !synced) return synced;
    if (!journal_.createdGroup) return {};
    return files::SyncFolder(root);
}

// The renames of the change: the plug-in's folder and the new one in the
// group folder, each kept entry from the old folder (now the backup) into
// the new one (now the plug-in's).
files::Status PluginFolderUpdate::SyncMovedEntries() const {
    if (Status synced = files::SyncFolder(WithoutTrailingSeparator(groupFolder_)); !synced)
        return synced;
    for (const std::string& kept : journal_.keptEntries) {
        const std::string relative(support::FolderPart(kept));
        Status synced = files::SyncFolder(WithoutTrailingSeparator(pluginFolder_ + relative));
        if (synced && journal_.hadPlugin)
            synced = files::SyncFolder(WithoutTrailingSeparator(names_.backup + relative));
        if (!synced) return synced;
    }
    return {};
}

files::Status PluginFolderUpdate::SwapFolders() {
    if (journal_.hadPlugin)
        if (Status moved = MoveEntry(pluginFolder_, names_.backup); !moved) return moved;
    return MoveEntry(names_.staging, pluginFolder_);
}

}  // namespace install
