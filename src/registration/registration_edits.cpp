#include <optional>

#include "platform/files.h"
#include "registration/block_grammar.h"
#include "registration/registration_file.h"
#include "registration/text_file.h"
#include "registration/text_rules.h"
#include "support/ansi_case.h"

namespace registration::RegistrationFile {
namespace {

constexpr std::string_view kOwnFileName = "qvxreg.dat";

// The whole file when it holds block `name`; nothing otherwise (also when it
// is missing or could not be read completely).
std::optional<TextFileContent> FileWithBlock(std::string_view path, std::string_view name) {
    if (path.empty() || !platform::files::Exists(path)) return std::nullopt;
    auto file = ReadWholeTextFile(path);
    if (!file || !grammar::HasBlock(file->lines, name)) return std::nullopt;
    return file;
}

// Every line, with the first block `name` (name line to end line, or to the
// end of the file) given to `replacement`.
TextRewrite Rewritten(const TextFileContent& file, std::string_view name,
                      std::string_view replacement) {
    const std::vector<std::string>& lines = file.lines;
    const grammar::BlockNameMatch match(name);
    TextRewrite text(file);
    std::size_t i = 0;
    for (; i < lines.size() && !match.Matches(lines[i]); ++i) {
        text.KeepLine(i);
    }
    if (i < lines.size()) {
        if (!replacement.empty()) text.AddText(replacement);
        for (++i; i < lines.size(); ++i) {
            if (grammar::IsEndLine(lines[i])) {
                ++i;
                break;
            }
        }
    }
    for (; i < lines.size(); ++i) text.KeepLine(i);
    return text;
}

bool EndsWithOwnFileName(std::string_view path) {
    return support::AnsiLower(path).ends_with(kOwnFileName);
}

// Where a block that no file holds yet is added.
const std::string& OwnFileOrLast(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        if (EndsWithOwnFileName(file)) return file;
    }
    return files.back();
}

// What an edit of one file came to. A list edit stops at the first file that
// holds the block, so a failed rewrite there is never answered by an edit of
// another file.
enum class Outcome { Done, NoBlock, Failed };

bool Succeeded(Outcome outcome) { return outcome == Outcome::Done; }

Outcome Written(bool written) { return written ? Outcome::Done : Outcome::Failed; }

Outcome ReplaceExisting(std::string_view path, std::string_view name, std::string_view block) {
    const auto file = FileWithBlock(path, name);
    if (!file) return Outcome::NoBlock;
    return Written(Rewritten(*file, name, block).WriteTo(path));
}

Outcome SetValue(std::string_view path, std::string_view name, std::string_view key,
                 std::string_view value) {
    const auto file = FileWithBlock(path, name);
    if (!file) return Outcome::NoBlock;
    const grammar::BlockNameMatch match(name);
    const std::string lowerKey = support::AnsiLower(key);
    const std::string keyLine = std::string(key) + "\t" + std::string(value);
    enum class State { Before, Inside, After } state = State::Before;
    TextRewrite text(*file);
    for (std::size_t i = 0; i < file->lines.size(); ++i) {
        const std::string& line = file->lines[i];
        if (state == State::Inside && grammar::IsEndLine(line)) {
            text.AddText(keyLine);
            text.KeepLine(i);
            state = State::After;
        } else if (state == State::Inside && StartsWithNoCase(line, lowerKey)) {
            text.AddText(keyLine);
            state = State::After;
        } else {
            text.KeepLine(i);
            if (state == State::Before && match.Matches(line)) {
                state = State::Inside;
            }
        }
    }
    // A block running to the end of the file without an end line got no key
    // line: the value would not change, so nothing is written and the edit fails.
    if (state != State::After) return Outcome::Failed;
    return Written(text.WriteTo(path));
}

Outcome Remove(std::string_view path, std::string_view name) {
    const auto file = FileWithBlock(path, name);
    if (!file) return Outcome::NoBlock;
    return Written(Rewritten(*file, name, {}).WriteTo(path));
}

// Runs `edit` on the files in list order until one holds the block.
template <typename Edit>
Outcome EditFirstHolder(const std::vector<std::string>& files, Edit edit) {
    for (const std::string& file : files) {
        const Outcome outcome = edit(file);
        if (outcome != Outcome::NoBlock) return outcome;
    }
    return Outcome::NoBlock;
}

}  // namespace

bool ReplaceBlock(std::string_view path, std::string_view name, std::string_view block,
                  bool create) {
    if (path.empty() || name.empty() || block.empty()) return false;
    if (!platform::files::Exists(path)) return create && RewriteTextFile(path, block);
    const auto file = ReadWholeTextFile(path);
    if (!file) return false;  // never replace what could not be read
    if (grammar::HasBlock(file->lines, name)) {
        return Rewritten(*file, name, block).WriteTo(path);
    }
    if (!create) return false;
    TextRewrite text(*file);
    for (std::size_t i = 0; i < file->lines.size(); ++i) text.KeepLine(i);
    text.AddText(block);
    return text.WriteTo(path);
}

bool UpsertBlock(std::string_view block, std::string_view name,
                 const std::vector<std::string>& files) {
    if (files.empty() || name.empty() || block.empty()) return false;
    const Outcome replaced = EditFirstHolder(
        files, [&](const std::string& file) { return ReplaceExisting(file, name, block); });
    if (replaced != Outcome::NoBlock) return Succeeded(replaced);
    return ReplaceBlock(OwnFileOrLast(files), name, block, true);
}

std::string UpsertTarget(std::string_view name, const std::vector<std::string>& files) {
    if (files.empty() || name.empty()) return {};
    std::string holder = BlockHolder(files, name);
    return holder.empty() ? OwnFileOrLast(files) : holder;
}

std::string BlockHolder(const std::vector<std::string>& files, std::string_view name) {
    if (name.empty()) return {};
    for (const std::string& file : files) {
        if (FileWithBlock(file, name)) return file;
    }
    return {};
}

bool SetBlockValue(std::string_view path, std::string_view name, std::string_view key,
                   std::string_view value) {
    const std::string trimmedKey = TrimBlanks(key);
    if (path.empty() || name.empty() || trimmedKey.empty() || value.empty()) return false;
    return Succeeded(SetValue(path, name, trimmedKey, value));
}

bool SetValueInFiles(const std::vector<std::string>& files, std::string_view name,
                     std::string_view key, std::string_view value) {
    const std::string trimmedKey = TrimBlanks(key);
    if (name.empty() || trimmedKey.empty() || value.empty()) return false;
    return Succeeded(EditFirstHolder(
        files, [&](const std::string& file) { return SetValue(file, name, trimmedKey, value); }));
}

bool RemoveBlock(std::string_view path, std::string_view name) {
    if (path.empty() || name.empty()) return false;
    return Succeeded(Remove(path, name));
}

bool RemoveBlockFromFiles(const std::vector<std::string>& files, std::string_view name) {
    if (name.empty()) return false;
    return Succeeded(
        EditFirstHolder(files, [&](const std::string& file) { return Remove(file, name); }));
}

}  // namespace registration::RegistrationFile
