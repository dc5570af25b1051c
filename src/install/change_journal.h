#pragma once

#include <optional>
#include <string>

#include <string_view>
#include <vector>
#include "platform/file_status.h"

// The record on disk of one change to a plug-in's folder, kept in its group
// folder while the change runs, so that a change cut off by a crash or a power
// loss is finished or undone by the next run. A change numbered N uses these
// names in the group folder, and no others:
//   ~qvxN.journal  this record, always replaced crash-safely
//   ~qvxN.new\     the new version, unpacked and completed there
//   ~qvxN.old\     the plug-in's folder as it was, once the new one is in place
//   ~qvxN.reg      the registration file the change edits, as it was
//
// What is on the disk when: a power cut keeps only what was synced (a file's
// bytes by syncing the file, a name created, renamed or deleted in a folder
// by syncing that folder). Every journal, registration file and copy of one
// is replaced crash-safely: its bytes and its folder are synced, so each of
// them is either old or new. The folders a change creates are synced into
// their parents before its first journal is written into them, so the
// journal is found. The journal is written before anything it undoes is
// touched, and as long as it says "prepared" the next run undoes from it
// whatever happens to be on the disk. Before it is rewritten as
// "committed", everything the finished change consists of is synced: the
// unpacked files of ~qvxN.new\ and its folders, the renames of the plug-in's
// folder and the new one in the group folder, and the folders each kept
// entry left and entered. So once the journal says "committed", the next run
// may finish the change, deleting ~qvxN.old\, without losing a file the
// change moved. On Windows renames are written through
// (MOVEFILE_WRITE_THROUGH) and folders flushed where the system allows it.
namespace install {

struct ChangeNames {
    std::string journal;
    std::string staging;  // with its final backslash
    std::string backup;   // with its final backslash
    std::string registrationCopy;
};

// The names of change `number` in `groupFolder` (with its final backslash).
ChangeNames NamesOfChange(std::string_view groupFolder, int number);

// The number of a change when `entryName` is one of its names exactly as
// NamesOfChange builds them, or the temporary file of a crash-safe replace of
// one (the journal or the registration copy, "~qvx3.journal.~<pid>-<n>.tmp");
// nothing for any other name.
std::optional<int> ChangeNumberOf(std::string_view entryName);

struct ChangeJournal {
    enum class Kind { Replace, Delete };
    // A change is undone until it is Committed, and finished after.
    enum class State { Prepared, Committed };

    Kind kind = Kind::Replace;
    State state = State::Prepared;
    int owner = 0;             // the process making the change
    std::string ownerProgram;  // and the name of its executable
    std::string plugin;        // the plug-in's folder name in the group folder
    bool hadPlugin = false;    // the plug-in's folder existed before the change
    bool createdGroup = false;
    bool createdRoot = false;  // the folder of all plug-ins, which holds the group folder
    // The registration file the change edits (empty until it is known), and
    // whether it existed; its old content is in ~qvxN.reg when it did.
    std::string registration;
    bool registrationExisted = false;
    // Paths inside the plug-in's folder ('\' between names) that the new
    // version does not hold, moved from the old folder into ~qvxN.new\.
    std::vector<std::string> keptEntries;

    bool operator==(const ChangeJournal&) const = default;
};

// A journal of this process for a change of `kind` to the plug-in folder
// `plugin` (its name in the group folder).
ChangeJournal NewJournal(ChangeJournal::Kind kind, std::string_view plugin);

// The lowest change number none of whose names exists in `groupFolder`.
// Names that are taken are passed over; nothing only when a million are.
std::optional<int> FreeChangeNumber(std::string_view groupFolder);

// The journal as text (GBK, one "key value" line each); ParseJournal reads
// it back, and gives nothing for text it did not write. False from
// FormatJournal when a value cannot be written (it holds a line break).
bool FormatJournal(const ChangeJournal& journal, std::string& text);
std::optional<ChangeJournal> ParseJournal(std::string_view text);

platform::files::Status WriteJournal(const std::string& path, const ChangeJournal& journal);
std::optional<ChangeJournal> ReadJournal(const std::string& path);

}  // namespace install
