#include "install/plugin_folder_update.h"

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
bool CreateFolderPath(std::string_view folder) {
    const std::string path = WithoutTrailingSeparator(folder);
    if (path.empty() || files::IsDirectory(path)) return true;
    const std::string_view parent = support::FolderPart(path);
    if (!parent.empty() && !CreateFolderPath(parent)) return false;
    return files::CreateDirectory(path);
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
    if (!SettleBeforeChange(groupFolder_, pluginFolder_)) return Preparation::Unsettled;
    const auto number = CreateFolders() ? FreeChangeNumber(groupFolder_) : std::nullopt;
    if (!number) {
        Undo();
        return Preparation::FolderRefused;
    }
    number_ = *number;
    names_ = NamesOfChange(groupFolder_, number_);
    return StartJournal() ? Preparation::Ready : Preparation::FolderRefused;
}

bool PluginFolderUpdate::CreateFolders() {
    // Known from the first journal on: the next run must tell the old folder
    // from a new one that took its place.
    journal_.hadPlugin = files::Exists(pluginFolder_);
    journal_.createdRoot = !files::IsDirectory(rootFolder_);
    journal_.createdGroup = !files::IsDirectory(groupFolder_);
    return CreateFolderPath(rootFolder_) && CreateFolderPath(groupFolder_);
}

bool PluginFolderUpdate::StartJournal() {
    active_.emplace(names_.journal);
    if (!SyncCreatedFolders() || !WriteJournal(names_.journal, journal_)) {
        Undo();
        return false;
    }
    ChangeStepTaken();
    return true;
}

PluginFolderUpdate::Result PluginFolderUpdate::Install(
    std::string_view block, std::string_view name,
    const std::vector<std::string>& registrationFiles) {
    if (!active_ || !IsPlainFolder(names_.staging)) return Refuse(Result::FolderRefused);
    const auto existing = files::GetAttributes(pluginFolder_);
    if (existing.has_value() != journal_.hadPlugin || (existing && !existing->directory))
        return Refuse(Result::FolderRefused);
    if (journal_.hadPlugin && !CollectKept(pluginFolder_, names_.staging, {}, journal_.keptEntries))
        return Refuse(Result::FolderRefused);
    if (!PrepareRegistration(name, registrationFiles)) return Refuse(Result::RegistrationFailed);
    // What was unpacked is on the disk before it takes the old folder's place.
    if (!SyncFolderTree(names_.staging)) return Refuse(Result::FolderRefused);
    if (!WriteJournal(names_.journal, journal_)) return Refuse(Result::FolderRefused);
    ChangeStepTaken();
    if (!MoveKeptEntries() || !SwapFolders()) return Refuse(Result::FolderRefused);
    if (!RF::ReplaceBlock(journal_.registration, name, block, true))
        return Refuse(Result::RegistrationFailed);
    ChangeStepTaken();
    // The commit: from here on the next run finishes the change instead of
    // undoing it, so what it relies on is on the disk first.
    if (!SyncMovedEntries()) return Refuse(Result::FolderRefused);
    journal_.state = ChangeJournal::State::Committed;
    if (!WriteJournal(names_.journal, journal_)) {
        journal_.state = ChangeJournal::State::Prepared;
        return Refuse(Result::RegistrationFailed);
    }
    ChangeStepTaken();
    SettleChange(groupFolder_, number_, journal_);
    active_.reset();
    journal_.createdGroup = journal_.createdRoot = false;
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

PluginFolderUpdate::Result PluginFolderUpdate::Refuse(Result result) {
    return Undo() ? result : Result::Unsettled;
}

// Notes which registration file the block goes to, once a copy of it is kept.
bool PluginFolderUpdate::PrepareRegistration(std::string_view name,
                                             const std::vector<std::string>& registrationFiles) {
    const std::string target = RF::UpsertTarget(name, registrationFiles);
    if (target.empty()) return false;
    const bool existed = files::Exists(target);
    if (existed) {
        const auto before = files::ReadFile(target);
        if (!before || !files::ReplaceFile(names_.registrationCopy, *before)) return false;
        ChangeStepTaken();
    }
    journal_.registration = target;
    journal_.registrationExisted = existed;
    return true;
}

bool PluginFolderUpdate::MoveKeptEntries() {
    for (const std::string& kept : journal_.keptEntries) {
        if (!MoveEntry(pluginFolder_ + kept, names_.staging + kept)) return false;
    }
    return true;
}

// The folders this change made hold its journal: their own entries are on
// the disk before the journal is written into them.
bool PluginFolderUpdate::SyncCreatedFolders() const {
    const std::string root = WithoutTrailingSeparator(rootFolder_);
    if (journal_.createdRoot && !files::SyncFolder(support::FolderPart(root))) return false;
    return !journal_.createdGroup || files::SyncFolder(root);
}

// The renames of the change: the plug-in's folder and the new one in the
// group folder, each kept entry from the old folder (now the backup) into
// the new one (now the plug-in's).
bool PluginFolderUpdate::SyncMovedEntries() const {
    if (!files::SyncFolder(WithoutTrailingSeparator(groupFolder_))) return false;
    for (const std::string& kept : journal_.keptEntries) {
        const std::string relative(support::FolderPart(kept));
        if (!files::SyncFolder(WithoutTrailingSeparator(pluginFolder_ + relative)) ||
            (journal_.hadPlugin &&
             !files::SyncFolder(WithoutTrailingSeparator(names_.backup + relative))))
            return false;
    }
    return true;
}

bool PluginFolderUpdate::SwapFolders() {
    if (journal_.hadPlugin && !MoveEntry(pluginFolder_, names_.backup)) return false;
    return MoveEntry(names_.staging, pluginFolder_);
}

}  // namespace install
