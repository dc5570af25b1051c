#include "install/change_recovery.h"

#include <mutex>
#include <set>

#include "env/env_store.h"
#include "install/change_steps.h"
#include "install/seat_log.h"
#include "platform/files.h"
#include "platform/process_snapshot.h"
#include "support/ansi_case.h"
#include "support/gbk_text.h"

namespace install {
namespace {

namespace files = platform::files;
using support::WithoutTrailingSeparator;

std::mutex activeMutex;
std::set<std::string> activeJournals;  // journals of the changes this process is making

bool IsActive(const std::string& journalPath) {
    std::lock_guard lock(activeMutex);
    return activeJournals.count(journalPath) != 0;
}

// Puts the registration file back as the change found it.
bool RestoreRegistration(const ChangeJournal& journal, const ChangeNames& names) {
    if (journal.registration.empty()) return true;
    if (!journal.registrationExisted) return RemoveEntry(journal.registration);
    const auto before = files::ReadFile(names.registrationCopy);
    if (!before) return false;
    if (files::ReadFile(journal.registration) == before) return true;
    const bool restored = files::ReplaceFile(journal.registration, *before).ok();
    if (restored) ChangeStepTaken();
    return restored;
}

// Whether the plug-in's folder holds the new version: the staging folder went
// there, after the old folder (if any) had gone to the backup folder.
bool NewVersionInPlace(const ChangeJournal& journal, const ChangeNames& names,
                       const std::string& pluginFolder) {
    if (journal.kind != ChangeJournal::Kind::Replace || files::Exists(names.staging) ||
        !files::Exists(pluginFolder))
        return false;
    return !journal.hadPlugin || files::Exists(names.backup);
}

// The old version back in the plug-in's folder, the new one in the staging folder.
bool RestoreFolders(const ChangeJournal& journal, const ChangeNames& names,
                    const std::string& pluginFolder) {
    if (NewVersionInPlace(journal, names, pluginFolder) && !MoveEntry(pluginFolder, names.staging))
        return false;
    if (files::Exists(names.backup) && !files::Exists(pluginFolder) &&
        !MoveEntry(names.backup, pluginFolder))
        return false;
    bool restored = true;
    for (const std::string& kept : journal.keptEntries) {
        const std::string staged = names.staging + kept;
        const std::string original = pluginFolder + kept;
        if (files::Exists(staged) && !files::Exists(original) && !MoveEntry(staged, original))
            restored = false;
    }
    return restored;
}

// Removes the folders a change created, once they are empty.
void RemoveCreatedFolders(const ChangeJournal& journal, std::string_view groupFolder) {
    const std::string group = WithoutTrailingSeparator(groupFolder);
    if (journal.createdGroup) files::RemoveDirectory(group);
    if (journal.createdRoot)
        files::RemoveDirectory(WithoutTrailingSeparator(support::FolderPart(group)));
}

// The journal goes after the folders and before the copy of the registration
// file: as long as it is there, everything it names is.
bool RemoveNames(const ChangeJournal& journal, const ChangeNames& names) {
    if (!journal.registration.empty()) files::RemoveReplaceLeftovers(journal.registration);
    files::RemoveReplaceLeftovers(names.journal);
    files::RemoveReplaceLeftovers(names.registrationCopy);
    return RemoveEntry(names.staging) && RemoveEntry(names.backup) && RemoveEntry(names.journal) &&
           RemoveEntry(names.registrationCopy);
}

bool UndoChange(std::string_view groupFolder, const ChangeNames& names,
                const ChangeJournal& journal) {
    const std::string pluginFolder =
        support::WithTrailingSeparator(groupFolder) + journal.plugin + "\\";
    if (!RestoreRegistration(journal, names) || !RestoreFolders(journal, names, pluginFolder) ||
        !RemoveNames(journal, names))
        return false;
    RemoveCreatedFolders(journal, groupFolder);
    return true;
}

bool FinishChange(std::string_view groupFolder, const ChangeNames& names,
                  const ChangeJournal& journal) {
    if (!RemoveNames(journal, names)) return false;
    // A delete takes the group folder with it when it is left empty.
    if (journal.kind == ChangeJournal::Kind::Delete)
        files::RemoveDirectory(WithoutTrailingSeparator(groupFolder));
    return true;
}

bool OwnedByRunningChange(const ChangeJournal& journal, const std::string& journalPath) {
    if (IsActive(journalPath)) return true;
    const platform::processes::ProcessEntry owner{journal.owner, journal.ownerProgram};
    if (owner.id == platform::processes::CurrentProcess().id) return false;
    return platform::processes::IsRunning(owner);
}

// The numbers of the changes whose names are in `groupFolder`.
std::set<int> ChangeNumbers(std::string_view groupFolder) {
    std::set<int> numbers;
    const auto entries = files::ListDirectory(groupFolder);
    if (!entries) return numbers;
    for (const files::DirectoryEntry& entry : *entries) {
        if (const auto number = ChangeNumberOf(entry.name)) numbers.insert(*number);
    }
    return numbers;
}

// The name of the environment whose plug-ins live in `pluginsFolder`, for
// the seat log; empty when config\env.json names none.
std::string EnvironmentOfPluginsFolder(std::string_view pluginsFolder) {
    for (const env::EnvEntry& entry : env::EnvStore::Load())
        if (!entry.ppath.empty() &&
            support::AnsiEqualsNoCase(support::WithTrailingSeparator(entry.ppath), pluginsFolder))
            return entry.name;
    return {};
}

// Tells the seat log how a change that another run left was settled.
void LogSettled(std::string_view groupFolder, const ChangeJournal& journal, bool settled) {
    SeatLogEntry entry;
    entry.environment = EnvironmentOfPluginsFolder(
        support::FolderPart(support::WithoutTrailingSeparator(groupFolder)));
    entry.plugin = journal.plugin;
    entry.action = journal.state == ChangeJournal::State::Committed ? "finish" : "undo";
    entry.outcome = settled ? "ok" : "failed";
    if (!settled) entry.code = "undo-unfinished";
    LogSeatChange(std::move(entry));
}

}  // namespace

bool SettleChange(std::string_view groupFolder, int number, const ChangeJournal& journal) {
    const ChangeNames names = NamesOfChange(groupFolder, number);
    if (journal.state == ChangeJournal::State::Committed)
        return FinishChange(groupFolder, names, journal);
    return UndoChange(groupFolder, names, journal);
}

bool SettleBeforeChange(std::string_view groupFolder, std::string_view pluginFolder) {
    for (const std::string& unsettled : RecoverGroupFolder(groupFolder))
        if (support::AnsiEqualsNoCase(unsettled, pluginFolder)) return false;
    return true;
}

std::vector<std::string> RecoverGroupFolder(std::string_view groupFolder) {
    std::vector<std::string> unsettled;
    for (const int number : ChangeNumbers(groupFolder)) {
        const ChangeNames names = NamesOfChange(groupFolder, number);
        if (!files::Exists(names.journal)) {
            // Its journal goes last: what is left of it is no longer needed.
            RemoveNames({}, names);
            continue;
        }
        const auto journal = ReadJournal(names.journal);
        if (!journal) {
            unsettled.push_back(names.journal);
            continue;
        }
        if (OwnedByRunningChange(*journal, names.journal)) continue;
        const bool settled = SettleChange(groupFolder, number, *journal);
        LogSettled(groupFolder, *journal, settled);
        if (!settled)
            unsettled.push_back(support::WithTrailingSeparator(groupFolder) + journal->plugin +
                                "\\");
    }
    return unsettled;
}

std::vector<std::string> RecoverPluginFolders(std::string_view pluginFolder) {
    std::vector<std::string> unsettled;
    const auto entries = files::ListDirectory(pluginFolder);
    if (!entries) return unsettled;
    for (const files::DirectoryEntry& entry : *entries) {
        if (!entry.attributes.directory) continue;
        const std::string group = support::WithTrailingSeparator(pluginFolder) + entry.name + "\\";
        for (std::string& folder : RecoverGroupFolder(group))
            unsettled.push_back(std::move(folder));
    }
    return unsettled;
}

ActiveChange::ActiveChange(std::string journalPath) : journalPath_(std::move(journalPath)) {
    std::lock_guard lock(activeMutex);
    activeJournals.insert(journalPath_);
}

ActiveChange::~ActiveChange() {
    std::lock_guard lock(activeMutex);
    activeJournals.erase(journalPath_);
}

}  // namespace install
