#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_status.h"
#include "registration/registration_entry.h"

// Creo registration files (the protk.dat format): blocks of key lines, each
// opened by a "name" line and closed by an "end" line. Every operation takes
// file paths and reads the files anew; a list of files is the ordered list
// FindRegistrationFiles gives, first file first. Each operation opens a file
// at most once to read it.
namespace registration::RegistrationFile {

// ---- reading ------------------------------------------------------------------

// Appends the name of every name line, in file order (duplicates kept).
void ReadBlockNames(std::string_view path, std::vector<std::string>& names);

// Empties `names`, then appends ReadBlockNames of each file in list order.
void ReadAllBlockNames(const std::vector<std::string>& files, std::vector<std::string>& names);

// True when the file has a block of that name (names compare trimmed, any case).
bool HasBlock(std::string_view path, std::string_view name);

// True when any file of the list has a block of that name.
bool IsRegistered(const std::vector<std::string>& files, std::string_view name);

// The value of `key` inside the first block named `name`, or empty.
std::string GetBlockValue(std::string_view path, std::string_view name, std::string_view key);

// The block as a record; the default record when the file has no such block.
RegistrationEntry ReadEntry(std::string_view path, std::string_view name);

// The first file's block of that name with a non-empty startup, by
// grammar::FindFirstEntry over ReadEntry of each file.
bool FindEntry(const std::vector<std::string>& files, std::string_view name,
               RegistrationEntry& entry);

// ---- writing ------------------------------------------------------------------
// Every rewrite reads the file through its encoding and writes it back whole as
// ANSI without a mark, lines joined by CR LF, none after the last; blank lines
// before the first text are dropped, every other untouched line stays as read.
// Text that would begin with the bytes of a mark gets one blank line in front,
// so that the file reads back as ANSI with the same lines.
// The file is replaced crash-safely: on any failure it keeps its old content
// and the operation answers why (the file and the cause). An edit that finds
// no block to edit answers NotFound with no system code.

// The registration text of a catalogue instance turned into a block: EXEC_FILE
// and TEXT_DIR values get `folder` in front, and "#INSTANCE_ID\t<id>" follows
// TEXT_DIR when the id is 1 or more. Empty for an empty text or folder.
std::string BuildInstallBlock(std::string_view text, std::string_view folder,
                              std::int32_t instanceId);

// The EXEC_FILE and TEXT_DIR values of a registration text, in text order, as
// BuildInstallBlock puts them after the folder.
std::vector<std::string> InstallBlockPaths(std::string_view text);

// What ReplaceBlock does where the file has no such block.
enum class MissingBlock {
    Refuse,  // NotFound
    Append,  // the block is appended (a missing file is created holding exactly the block)
};

// Puts `block` in place of the first block `name` (name line up to its end
// line); without the block, as `missing` says.
platform::files::Status ReplaceBlock(std::string_view path, std::string_view name,
                                     std::string_view block, MissingBlock missing);

// Replaces the block where a file of the list has it; otherwise appends it to
// the first listed qvxreg.dat, or else to the list's last file.
platform::files::Status UpsertBlock(std::string_view block, std::string_view name,
                                    const std::vector<std::string>& files);

// The one file that UpsertBlock of `name` would rewrite; empty for an empty
// list or name.
std::string UpsertTarget(std::string_view name, const std::vector<std::string>& files);

// The first file of the list that holds block `name` (the one a list edit
// rewrites); empty when none does.
std::string BlockHolder(const std::vector<std::string>& files, std::string_view name);

// Sets `key` (trimmed, written as given) to `value` in the first block `name`:
// the first line of the block beginning with the key is replaced, or a new key
// line goes before the end line.
platform::files::Status SetBlockValue(std::string_view path, std::string_view name,
                                      std::string_view key, std::string_view value);
platform::files::Status SetValueInFiles(const std::vector<std::string>& files,
                                        std::string_view name, std::string_view key,
                                        std::string_view value);

// Whether an edit's failure is "no block to edit" (NotFound without a
// system code), rather than a file that refused.
bool IsNoBlock(const platform::files::Status& status);

// Removes the first block `name`, from its name line to its end line.
platform::files::Status RemoveBlock(std::string_view path, std::string_view name);
platform::files::Status RemoveBlockFromFiles(const std::vector<std::string>& files,
                                             std::string_view name);

}  // namespace registration::RegistrationFile
