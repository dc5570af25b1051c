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

namespace files = platform::files;
using files::Status;

// The edit of a file without the block (or a list where no file has it).
Status NoBlock(std::string_view path) { return Status(files::FailureKind::NotFound, 0, path); }

// A file that could not be read whole: why, as far as the system says.
Status Unreadable(std::string_view path) {
    if (!files::Exists(path)) return Status(files::FailureKind::NotFound, 0, path);
    return files::LastSystemFailure(path);
}

Status ReplaceExisting(std::string_view path, std::string_view name, std::string_view block) {
    const auto file = FileWithBlock(path, name);
    if (!file) return NoBlock(path);
    return Rewritten(*file, name, block).WriteTo(path);
}

Status SetValue(std::string_view path, std::string_view name, std::string_view key,
                std::string_view value) {
    const auto file = FileWithBlock(path, name);
    if (!file) return NoBlock(path);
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
    if (state != State::After) return Status(files::FailureKind::Other, 0, path);
    return text.WriteTo(path);
}

Status Remove(std::string_view path, std::string_view name) {
    const auto file = FileWithBlock(path, name);
    if (!file) return NoBlock(path);
    return Rewritten(*file, name, {}).WriteTo(path);
}

// Runs `edit` on the files in list order until one holds the block. A list
// edit stops at the first file that holds the block, so a failed rewrite
// there is never answered by an edit of another file.
template <typename Edit>
Status EditFirstHolder(const std::vector<std::string>& files, Edit edit) {
    for (const std::string& file : files) {
        Status outcome = edit(file);
        if (!IsNoBlock(outcome)) return outcome;
    }
    return NoBlock({});
}

}  // namespace

Status ReplaceBlock(std::string_view path, std::string_view name, std::string_view block,
                    MissingBlock missing) {
    if (path.empty() || name.empty() || block.empty())
        return Status(files::FailureKind::Other, 0, path);
    if (!platform::files::Exists(path))
        return missing == MissingBlock::Append ? RewriteTextFile(path, block) : NoBlock(path);
    const auto file = ReadWholeTextFile(path);
    if (!file) return Unreadable(path);  // never replace what could not be read
    if (grammar::HasBlock(file->lines, name)) {
        return Rewritten(*file, name, block).WriteTo(path);
    }
    if (missing == MissingBlock::Refuse) return NoBlock(path);
    TextRewrite text(*file);
    for (std::size_t i = 0; i < file->lines.size(); ++i) text.KeepLine(i);
    text.AddText(block);
    return text.WriteTo(path);
}

Status UpsertBlock(std::string_view block, std::string_view name,
                   const std::vector<std::string>& files) {
    if (files.empty() || name.empty() || block.empty())
        return Status(platform::files::FailureKind::Other, 0, {});
    Status replaced = EditFirstHolder(
        files, [&](const std::string& file) { return ReplaceExisting(file, name, block); });
    if (!IsNoBlock(replaced)) return replaced;
    return ReplaceBlock(OwnFileOrLast(files), name, block, MissingBlock::Append);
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

Status SetBlockValue(std::string_view path, std::string_view name, std::string_view key,
                     std::string_view value) {
    const std::string trimmedKey = TrimBlanks(key);
    if (path.empty() || name.empty() || trimmedKey.empty() || value.empty())
        return Status(files::FailureKind::Other, 0, path);
    return SetValue(path, name, trimmedKey, value);
}

Status SetValueInFiles(const std::vector<std::string>& files, std::string_view name,
                       std::string_view key, std::string_view value) {
    const std::string trimmedKey = TrimBlanks(key);
    if (name.empty() || trimmedKey.empty() || value.empty()) return NoBlock({});
    return EditFirstHolder(
        files, [&](const std::string& file) { return SetValue(file, name, trimmedKey, value); });
}

Status RemoveBlock(std::string_view path, std::string_view name) {
    if (path.empty() || name.empty()) return NoBlock(path);
    return Remove(path, name);
}

Status RemoveBlockFromFiles(const std::vector<std::string>& files, std::string_view name) {
    if (name.empty()) return NoBlock({});
    return EditFirstHolder(files, [&](const std::string& file) { return Remove(file, name); });
}

bool IsNoBlock(const platform::files::Status& status) {
    return !status && status.kind() == platform::files::FailureKind::NotFound &&
           status.systemCode() == 0;
}

}  // namespace registration::RegistrationFile
