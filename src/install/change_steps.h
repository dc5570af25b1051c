#pragma once

#include <functional>
#include <string>

#include "platform/file_status.h"

// Tests stop a change after any of its steps (a journal written, an entry
// renamed or removed, a registration file written) to show that the next run
// brings the plug-in back whole from there.
namespace install {

// Called by a change after each step it has taken on disk.
void ChangeStepTaken();

// The steps on disk that changes are made of, each counted once done.
// Renames a file or folder (paths may end with a backslash); the failure
// when it could not be renamed.
platform::files::Status MoveEntry(const std::string& from, const std::string& to);
// Removes a file, a link or a folder with everything in it; true when it is gone.
bool RemoveEntry(const std::string& path);
// Puts a folder with everything in it on the disk itself: each file's bytes,
// each folder's entries (links are not followed); the failure when the
// system could not.
platform::files::Status SyncFolderTree(const std::string& folder);

// Tests: `observer` runs after every step of every change; an empty one
// removes it.
void SetChangeStepObserverForTesting(std::function<void()> observer);

// Tests: MoveEntry and RemoveEntry fail for every path (the source of a
// move) that `refuse` holds, as for a file another program keeps open; an
// empty one removes it.
void SetRefusedEntriesForTesting(std::function<bool(const std::string& path)> refuse);

}  // namespace install
