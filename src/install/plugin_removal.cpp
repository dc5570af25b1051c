#include "install/plugin_removal.h"

#include <optional>

#include "install/change_journal.h"
#include "install/change_recovery.h"
#include "install/change_steps.h"
#include "platform/files.h"
#include "registration/registration_file.h"
#include "support/gbk_text.h"

namespace install {
namespace {

namespace files = platform::files;
namespace RF = registration::RegistrationFile;

RemovalResult Failure(RemovalOutcome outcome, std::string path) {
    return {outcome, std::move(path)};
}

RemovalResult RemoveBlockOnly(const std::string& holder, std::string_view name) {
    if (!RF::RemoveBlock(holder, name))
        return Failure(RemovalOutcome::RegistrationUnwritable, holder);
    return {};
}

bool HasFolderToRemove(std::string_view groupFolder, const std::string& pluginFolder) {
    if (groupFolder.empty()) return false;
    const auto group = files::GetAttributes(groupFolder);
    return group && group->directory && !group->link && files::Exists(pluginFolder);
}

class Removal {
  public:
    Removal(std::string_view groupFolder, std::string_view pluginName, std::string holder)
        : groupFolder_(support::WithTrailingSeparator(groupFolder)),
          pluginFolder_(groupFolder_ + std::string(pluginName) + "\\"),
          journal_(NewJournal(ChangeJournal::Kind::Delete, pluginName)) {
        journal_.hadPlugin = true;
        journal_.registration = std::move(holder);
        journal_.registrationExisted = true;
    }

    RemovalResult Run(std::string_view name) {
        if (!SettleBeforeChange(groupFolder_, pluginFolder_))
            return Failure(RemovalOutcome::EarlierUnsettled, pluginFolder_);
        const auto number = FreeChangeNumber(groupFolder_);
        if (!number) return Failure(RemovalOutcome::FolderInUse, pluginFolder_);
        number_ = *number;
        const ChangeNames names = NamesOfChange(groupFolder_, number_);
        const ActiveChange active(names.journal);
        if (!Start(names))
            return Undone(RemovalOutcome::RegistrationUnwritable, journal_.registration);
        if (!RF::RemoveBlock(journal_.registration, name))
            return Undone(RemovalOutcome::RegistrationUnwritable, journal_.registration);
        ChangeStepTaken();
        if (!MoveAway(names.backup)) return Undone(RemovalOutcome::FolderInUse, pluginFolder_);
        // The commit: from here on the next run finishes the delete, so the
        // folder's move is on the disk first.
        if (!files::SyncFolder(support::WithoutTrailingSeparator(groupFolder_)))
            return Undone(RemovalOutcome::FolderInUse, pluginFolder_);
        journal_.state = ChangeJournal::State::Committed;
        if (!WriteJournal(names.journal, journal_)) {
            journal_.state = ChangeJournal::State::Prepared;
            return Undone(RemovalOutcome::FolderInUse, pluginFolder_);
        }
        ChangeStepTaken();
        SettleChange(groupFolder_, number_, journal_);
        return {};
    }

  private:
    // A copy of the registration file, then the journal.
    bool Start(const ChangeNames& names) {
        const auto before = files::ReadFile(journal_.registration);
        if (!before || !files::ReplaceFile(names.registrationCopy, *before)) return false;
        ChangeStepTaken();
        if (!WriteJournal(names.journal, journal_)) return false;
        started_ = true;
        ChangeStepTaken();
        return true;
    }

    bool MoveAway(const std::string& backup) {
        const auto attributes = files::GetAttributes(pluginFolder_);
        if (attributes && attributes->readOnly && !attributes->link)
            files::SetReadOnly(pluginFolder_, false);
        return MoveEntry(pluginFolder_, backup);
    }

    // What refused, once everything is put back (verified); Unfinished
    // when that could not finish now.
    RemovalResult Undone(RemovalOutcome outcome, const std::string& path) {
        journal_.state = ChangeJournal::State::Prepared;
        if (!started_) {
            // Nothing was touched yet but perhaps the copy of the registration file.
            RemoveEntry(NamesOfChange(groupFolder_, number_).registrationCopy);
            return Failure(outcome, path);
        }
        if (!SettleChange(groupFolder_, number_, journal_))
            return Failure(RemovalOutcome::Unfinished, pluginFolder_);
        return Failure(outcome, path);
    }

    std::string groupFolder_;
    std::string pluginFolder_;
    int number_ = 0;
    ChangeJournal journal_;
    bool started_ = false;  // the journal is written: undoing follows it
};

}  // namespace

RemovalResult RemovePlugin(std::string_view groupFolder, std::string_view pluginName,
                           std::string_view name,
                           const std::vector<std::string>& registrationFiles) {
    std::string holder = RF::BlockHolder(registrationFiles, name);
    if (holder.empty()) return Failure(RemovalOutcome::NotRegistered, {});
    const std::string pluginFolder =
        groupFolder.empty() ? std::string()
                            : support::WithTrailingSeparator(groupFolder) + std::string(pluginName);
    if (pluginName.empty() || !HasFolderToRemove(groupFolder, pluginFolder))
        return RemoveBlockOnly(holder, name);
    return Removal(groupFolder, pluginName, std::move(holder)).Run(name);
}

}  // namespace install
