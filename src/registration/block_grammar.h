#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "registration/registration_entry.h"

// The block grammar of registration files, applied to lines already read.
// Lines are classified by their lowered beginning, untrimmed: a line with
// leading blanks or tabs is never a name, end or key line, and the tests are
// prefix tests ("names" is a name line, "endpoint" an end line).
namespace registration::grammar {

bool IsNameLine(std::string_view line);
bool IsEndLine(std::string_view line);

// The block name of a name line: the line without the word and one separator,
// trimmed, in its written case.
std::string BlockNameOf(std::string_view nameLine);

// The one rule by which every reader and every edit finds the block a name
// means: a name line whose name, trimmed once more and lowered, equals the
// name asked for, trimmed and lowered. The second trim matters because
// trimming blanks before tabs can leave a blank that a second pass removes
// ("name \t x" has the name " x", which is the block "x"). The first such
// block of a file is the one meant.
class BlockNameMatch {
  public:
    explicit BlockNameMatch(std::string_view name);
    // True when `line` opens the block meant; never for a blank name.
    bool Matches(std::string_view line) const;

  private:
    std::string key_;
};

// The trimmed value when the lowered line begins with `lowerKey` followed by a
// blank or a tab.
std::optional<std::string> KeyValueOf(std::string_view line, std::string_view lowerKey);

// The names of all name lines, in file order, duplicates kept.
std::vector<std::string> BlockNames(const std::vector<std::string>& lines);

// True when a line opens a block that BlockNameMatch finds for `name`.
bool HasBlock(const std::vector<std::string>& lines, std::string_view name);

// The value of `key` in the first block named `name`. Once inside that block,
// the search runs until an end line, so a block without its end line lets it
// run on into the next block.
std::string BlockValue(const std::vector<std::string>& lines, std::string_view name,
                       std::string_view key);

// The block `name` as a record; the default record when there is no such block.
RegistrationEntry Entry(const std::vector<std::string>& lines, std::string_view name);

// The rule by which a list of files gives one entry: the entries of files 0,
// 1, ... (`entryOf` reads file i's) until one has a non-empty startup. `entry`
// gets the entry read last (the found one, or the last file's); no files
// leave it untouched. True when its startup is not empty.
bool FindFirstEntry(std::size_t fileCount,
                    const std::function<RegistrationEntry(std::size_t)>& entryOf,
                    RegistrationEntry& entry);

}  // namespace registration::grammar
