/*
 * Removes a plug-in's registration block and, where there is one, its folder, as one journaled
 * change. RemovePlugin picks the case: no file holding the block gives NotRegistered, and no
 * folder to take gives a plain block removal. Otherwise Removal::Run settles earlier changes,
 * copies the registration file, writes the journal, removes the block, renames the folder to the
 * backup name, syncs the group folder and commits. A failure before the commit goes through
 * Undone, which lets SettleChange put things back from a Prepared journal.
 */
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

// The lock refusal is always left empty here, and the cause defaults to success for outcomes that
// no file caused.
RemovalResult Failure(RemovalOutcome outcome, std::string path, files::Status cause = {}) {
    return {outcome, std::move(path), {}, std::move(cause)};
}

// The plain case, with no journal or backup: only the holding file is rewritten, and a refusal
// reports that file's path with the system's cause.
RemovalResult RemoveBlockOnly(const std::string& holder, std::string_view name) {
    if (files::Status removed = RF::RemoveBlock(holder, name); !removed)
        return Failure(RemovalOutcome::RegistrationUnwritable, holder, removed);
    return {};
}

// False for an empty group folder, one that is missing, not a directory or a link, and when the
// plug-in's folder does not exist; each of these sends RemovePlugin to the block-only path.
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
        // Earlier journals of this folder are settled first; a change that is still unsettled
        // refuses before anything is written.
        if (!SettleBeforeChange(groupFolder_, pluginFolder_))
            return Failure(RemovalOutcome::EarlierUnsettled, pluginFolder_);
        const auto number = FreeChangeNumber(groupFolder_);
        if (!number) return Failure(RemovalOutcome::FolderInUse, pluginFolder_);
        number_ = *number;
        const ChangeNames names = NamesOfChange(groupFolder_, number_);
        const ActiveChange active(names.journal);
        // A failure inside Start leaves started_ false, so Undone only removes a registration copy
        // that may already have been made.
        if (files::Status started = Start(names); !started)
            return Undone(RemovalOutcome::RegistrationUnwritable, journal_.registration, started);
        if (files::Status removed = RF::RemoveBlock(journal_.registration, name); !removed)
            return Undone(RemovalOutcome::RegistrationUnwritable, journal_.registration, removed);
        ChangeStepTaken();
        if (files::Status moved = MoveAway(names.backup); !moved)
            return Undone(RemovalOutcome::FolderInUse, pluginFolder_, moved);
        // The commit: from here on the next run finishes the delete, so the
        // folder's move is on the disk first.
        if (files::Status synced =
                files::SyncFolder(support::WithoutTrailingSeparator(groupFolder_));
            !synced)
            return Undone(RemovalOutcome::FolderInUse, pluginFolder_, synced);
        journal_.state = ChangeJournal::State::Committed;
        if (files::Status committed = WriteJournal(names.journal, journal_); !committed) {
            // Back to Prepared before undoing, so settling puts the folder and the block back
            // rather than finishing the delete.
            journal_.state = ChangeJournal::State::Prepared;
            return Undone(RemovalOutcome::FolderInUse, pluginFolder_, committed);
        }
        ChangeStepTaken();
        // After the commit the result is Removed whatever settling returns; a delete left
        // unsettled here is finished from the journal by a later run.
        SettleChange(groupFolder_, number_, journal_);
        return {};
    }

  private:
    // A copy of the registration file, then the journal.
    files::Status Start(const ChangeNames& names) {
        const auto before = files::ReadFile(journal_.registration);
        if (!before) return files::LastSystemFailure(journal_.registration);
        if (files::Status kept = files::ReplaceFile(names.registrationCopy, *before); !kept)
            return kept;
        ChangeStepTaken();
        // The copy is on disk before the journal is written, so a journal never exists without its
        // copy.
        if (files::Status written = WriteJournal(names.journal, journal_); !written) return written;
        started_ = true;
        ChangeStepTaken();
        return {};
    }

    files::Status MoveAway(const std::string& backup) {
        const auto attributes = files::GetAttributes(pluginFolder_);
        // A read-only attribute is cleared on a real folder before the rename; a link is moved as
        // it stands.
        if (attributes && attributes->readOnly && !attributes->link)
            files::SetReadOnly(pluginFolder_, false);
        return MoveEntry(pluginFolder_, backup);
    }

    // What refused, once everything is put back (verified); Unfinished
    // when that could not finish now.
    RemovalResult Undone(RemovalOutcome outcome, const std::string& path, files::Status cause) {
        journal_.state = ChangeJournal::State::Prepared;
        if (!started_) {
            // Nothing was touched yet but perhaps the copy of the registration file.
            RemoveEntry(NamesOfChange(groupFolder_, number_).registrationCopy);
            return Failure(outcome, path, std::move(cause));
        }
        if (!SettleChange(groupFolder_, number_, journal_))
            return Failure(RemovalOutcome::Unfinished, pluginFolder_, std::move(cause));
        return Failure(outcome, path, std::move(cause));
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
    // The first registration file that holds block `name`; empty when none does.
    std::string holder = RF::BlockHolder(registrationFiles, name);
    if (holder.empty()) return Failure(RemovalOutcome::NotRegistered, {});
    // Built without a final backslash for the existence test: group D:\P\g and plug-in abc give
    // D:\P\g\abc, and Removal adds the backslash itself.
    const std::string pluginFolder =
        groupFolder.empty() ? std::string()
                            : support::WithTrailingSeparator(groupFolder) + std::string(pluginName);
    if (pluginName.empty() || !HasFolderToRemove(groupFolder, pluginFolder))
        return RemoveBlockOnly(holder, name);
    return Removal(groupFolder, pluginName, std::move(holder)).Run(name);
}

}  // namespace install
