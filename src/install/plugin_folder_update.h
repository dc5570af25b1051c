#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "install/change_journal.h"
#include "install/change_recovery.h"

namespace install {

// Puts a new version of a plug-in into its folder and its block into the
// registration files as one change: entirely done or not at all, also when
// the process is cut off part-way (the next run settles it from the journal in
// the group folder; see change_journal.h). The archive is unpacked into a
// staging folder beside the plug-in's folder; files of the old folder that the
// archive does not hold are moved over to the staged version, so the result is
// what unpacking over the folder gives. The staged folder then takes the
// plug-in folder's place in two renames, the block is written, and the
// journal's commit makes it final. Undo, or the destructor without a finished
// install, puts back the folder, the registration file, and removes the group
// folder and the folder of all plug-ins when this install created them.
class PluginFolderUpdate {
  public:
    // `pluginFolder`: the environment's folder of all plug-ins.
    PluginFolderUpdate(std::string_view pluginFolder, std::string_view groupName,
                       std::string_view pluginName);
    ~PluginFolderUpdate();
    PluginFolderUpdate(const PluginFolderUpdate&) = delete;
    PluginFolderUpdate& operator=(const PluginFolderUpdate&) = delete;

    enum class Preparation {
        Ready,
        FolderRefused,  // the folders or the journal could not be written (nothing changed)
        Unsettled,      // an earlier change of the plug-in's folder could not be settled now
    };

    // Settles what earlier changes left in the group folder, creates the
    // folders above the plug-in's folder and starts the journal under names
    // no other change uses. The archiver then creates the staging folder.
    Preparation Prepare();

    // The folder to unpack into, with its final backslash; empty before Prepare.
    const std::string& StagingFolder() const { return names_.staging; }

    enum class Result {
        Installed,
        FolderRefused,       // the staged files could not take the folder's place
        RegistrationFailed,  // the block could not be written
        Unsettled,           // it failed, and putting back could not finish now: the journal
                             // stays, and the next run finishes undoing it
    };

    // Puts the staged version in place and `block` into the registration
    // files (in place of block `name` where a file has it, else into
    // qvxreg.dat or the last file). FolderRefused and RegistrationFailed
    // have put everything back (verified). A file of the archive where the folder has a sub-folder
    // of that name (or the other way round) refuses the folder.
    Result Install(std::string_view block, std::string_view name,
                   const std::vector<std::string>& registrationFiles);

    // Puts back what was there before Prepare; false when that could not
    // finish now (the journal stays for the next run).
    bool Undo();

    // Why Prepare or Install refused: the file or folder and the system's
    // cause (success when nothing failed, or the refusal was no file's).
    const platform::files::Status& Cause() const { return cause_; }

  private:
    using Status = platform::files::Status;

    Status CreateFolders();
    Status StartJournal();
    Result Refuse(Result result, Status cause);
    Status PrepareRegistration(std::string_view name,
                               const std::vector<std::string>& registrationFiles);
    Status MoveKeptEntries();
    Status SwapFolders();
    Status SyncCreatedFolders() const;
    Status SyncMovedEntries() const;

    std::string rootFolder_;    // the environment's plug-in folder, with its final backslash
    std::string groupFolder_;   // with its final backslash
    std::string pluginFolder_;  // with its final backslash
    int number_ = 0;
    ChangeNames names_;
    ChangeJournal journal_;
    std::optional<ActiveChange> active_;  // from the first journal to the end
    Status cause_;
};

}  // namespace install
