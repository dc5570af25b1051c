#pragma once

#include <optional>
#include <string>

// A test seam of the file services: what a power cut would take back. While
// recording, the file services note every change they make to the disk (a
// file created or written, a folder made or removed, an entry renamed or
// deleted) and every sync (of a file's bytes, of a folder's entries). At a
// simulated power cut, DropUnsyncedForTesting takes back, newest first, what
// no sync has made durable, in the manner of a fault-injecting file system:
// a file's unsynced bytes, a folder's unsynced entries. What other programs
// (the archiver) write is not seen, and stays. The POSIX file services
// record; the tests that cut the power run on Linux.
namespace platform::files {

void StartRecordingUnsyncedForTesting();
// Takes back what was not synced and stops recording.
void DropUnsyncedForTesting();

// For the file services (host paths, '/' between names).
namespace unsynced {
bool Recording();
void FileWritten(const std::string& host, bool existed);  // before it is created or truncated
void EntryCreated(const std::string& host);               // a folder made
// Before a rename: a copy of the file it replaces, if any (while recording).
std::optional<std::string> KeepBeforeRename(const std::string& to);
void EntryRenamed(const std::string& from, const std::string& to,
                  const std::optional<std::string>& replacedCopy);  // after the rename
void EntryDeleted(const std::string& host);                         // before a file goes
void FolderRemoved(const std::string& host);                        // after an empty folder went
void FileSynced(const std::string& host);
void FolderSynced(const std::string& host);
}  // namespace unsynced

}  // namespace platform::files
