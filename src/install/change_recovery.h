#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "install/change_journal.h"

// Bringing a plug-in back to one whole state after a change to it was cut off:
// entirely the old version with the old registration file, or, once the change
// had committed, entirely the new one. Everything here is safe to repeat and
// to cut off itself.
namespace install {

// Undoes change `number` of `groupFolder` (before its commit) or finishes it
// (after), as its journal says, and removes its names, the journal last. False
// when a step failed; the journal then stays for the next run.
bool SettleChange(std::string_view groupFolder, int number, const ChangeJournal& journal);

// Settles every change in `groupFolder` that no running change owns, and
// removes the staging names of changes whose journal is gone. The paths of
// the plug-in folders that could not be brought back whole.
std::vector<std::string> RecoverGroupFolder(std::string_view groupFolder);

// Settles the group folder as RecoverGroupFolder does; false when a change
// to the plug-in folder `pluginFolder` (with its final backslash) stays
// unsettled, so that no new change may start on it. (Another plug-in's
// leftovers, or a journal nobody can read, do not stop it.)
bool SettleBeforeChange(std::string_view groupFolder, std::string_view pluginFolder);

// RecoverGroupFolder for every group folder in the folder of all plug-ins.
std::vector<std::string> RecoverPluginFolders(std::string_view pluginFolder);

// A change of this process, open from its first journal to its end: recovery
// leaves its names alone.
class ActiveChange {
  public:
    explicit ActiveChange(std::string journalPath);
    ~ActiveChange();
    ActiveChange(const ActiveChange&) = delete;
    ActiveChange& operator=(const ActiveChange&) = delete;

  private:
    std::string journalPath_;
};

}  // namespace install
