// libFuzzer target: the registration file grammar, its readers, the snapshot
// and every edit.
//
// Input: fields separated by the byte 1E: control, name, key, value, block
// text, first file, second file. Control byte 0 picks the edit; byte 1 tells
// whether the second file is a qvxreg.dat, whether an empty path leads the
// list, whether the first file is stored in a Unicode encoding (its text
// taken as GBK, or as UTF-8 so that it may hold characters GBK lacks), and
// how small the line reader's reads are.
//
// Oracles:
// - the readers (RegistrationFile), the snapshot and the step-by-step readers
//   of the tests (literal_reading) give the same names, blocks, values and
//   entries, before and after the edit;
// - an edit that fails changes no byte of any file; one that succeeds changes
//   only the file it names, and that file reads back as a model of the edit
//   says: the lines outside the edited block as they were, byte for byte in
//   the file's own encoding when it keeps it, the new lines as written (blank
//   lines at either end aside, as a rewrite writes none there).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/codepage.h"
#include "registration/block_grammar.h"
#include "registration/file_encoding.h"
#include "registration/literal_reading.h"
#include "registration/registration_file.h"
#include "registration/registration_snapshot.h"
#include "registration/stdio_file_ex.h"
#include "registration/text_file.h"
#include "registration/text_rules.h"
#include "support/ansi_case.h"

namespace {

namespace RF = registration::RegistrationFile;
namespace literal = registration::literal;
using platform::codepage::CodePage;
using platform::codepage::FromWide;
using platform::codepage::ToWide;
using registration::FileEncoding;
using Strings = std::vector<std::string>;

enum class Edit {
    SetValue,
    Remove,
    Replace,
    ReplaceOrAdd,
    Upsert,
    SetValueInFiles,
    RemoveFromFiles
};
constexpr int kEdits = 7;

std::vector<std::string_view> Fields(std::string_view input) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = input.find('\x1E', start);
        fields.push_back(input.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    fields.resize(7);
    return fields;
}

std::string Stored(std::string_view text, unsigned choice) {
    const FileEncoding encodings[] = {FileEncoding::Ansi, FileEncoding::Utf8, FileEncoding::Utf16LE,
                                      FileEncoding::Utf16BE};
    const FileEncoding encoding = encodings[(choice >> 2) & 3];
    if (encoding == FileEncoding::Ansi) return std::string(text);
    const std::u16string wide = ToWide(choice & 16 ? CodePage::Utf8 : CodePage::Gbk, text);
    return std::string(registration::ByteOrderMark(encoding)) +
           registration::EncodeUnicode(wide, encoding);
}

// ---- the readers agree ------------------------------------------------------

void CheckReadersAgree(const Strings& files, const Strings& queries, std::string_view key) {
    Strings names, literalNames;
    RF::ReadAllBlockNames(files, names);
    literal::ReadAllBlockNames(files, literalNames);
    FUZZ_CHECK_EQ(names, literalNames);
    const registration::RegistrationSnapshot snapshot(files);
    FUZZ_CHECK_EQ(snapshot.AllBlockNames(), names);
    for (const std::string& query : queries) {
        const bool registered = RF::IsRegistered(files, query);
        FUZZ_CHECK_EQ(registered, literal::IsRegistered(files, query));
        FUZZ_CHECK_EQ(snapshot.IsRegistered(query), registered);
        registration::RegistrationEntry entry, literalEntry, snapshotEntry;
        const bool found = RF::FindEntry(files, query, entry);
        FUZZ_CHECK_EQ(literal::FindEntry(files, query, literalEntry), found);
        FUZZ_CHECK_EQ(snapshot.FindEntry(query, snapshotEntry), found);
        FUZZ_CHECK(entry == literalEntry);
        FUZZ_CHECK(snapshotEntry == entry);
        for (const std::string& file : files) {
            FUZZ_CHECK_EQ(RF::HasBlock(file, query), literal::HasBlock(file, query));
            FUZZ_CHECK(RF::ReadEntry(file, query) == literal::ReadEntry(file, query));
            for (const std::string_view k : {key, std::string_view("startup")})
                FUZZ_CHECK_EQ(RF::GetBlockValue(file, query, k),
                              literal::GetBlockValue(file, query, k));
        }
    }
}

// ---- the model of an edit ---------------------------------------------------

struct Line {
    std::string ansi;
    std::string bytes;
    bool operator==(const Line&) const = default;
};

std::string Shown(const std::vector<Line>& lines) {
    std::string out;
    for (const Line& line : lines)
        out += "\n      " + fuzz::Shown(line.ansi) + " " + fuzz::Shown(line.bytes);
    return out;
}

std::vector<Line> Trimmed(std::vector<Line> lines) {
    while (!lines.empty() && lines.back().bytes.empty()) lines.pop_back();
    std::size_t first = 0;
    while (first < lines.size() && lines[first].bytes.empty()) ++first;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
    return lines;
}

// A file as read, and the lines its rewrite is made of.
struct FileState {
    std::string path;
    std::string bytes;  // on disk
    registration::TextFileContent content;

    FileEncoding Written() const {
        return content.keepsEncoding ? content.encoding : FileEncoding::Ansi;
    }
    Line Kept(std::size_t i) const {
        return {content.lines[i], content.keepsEncoding ? content.fileLines[i] : content.lines[i]};
    }
    std::vector<Line> Kept(std::size_t from, std::size_t to) const {
        std::vector<Line> lines;
        for (std::size_t i = from; i < to && i < content.lines.size(); ++i)
            lines.push_back(Kept(i));
        return lines;
    }
    // New text (ANSI, lines joined by CR LF) as it reads back from the rewrite.
    std::vector<Line> Added(std::string_view ansi) const {
        std::vector<Line> lines;
        std::size_t start = 0;
        for (;;) {
            const std::size_t lf = ansi.find('\n', start);
            std::string piece(ansi.substr(start, lf == std::string_view::npos ? lf : lf - start));
            if (lf != std::string_view::npos && !piece.empty() && piece.back() == '\r')
                piece.pop_back();
            lines.push_back(Converted(piece));
            if (lf == std::string_view::npos) break;
            start = lf + 1;
        }
        return lines;
    }
    Line Converted(const std::string& ansi) const {
        const FileEncoding encoding = Written();
        if (encoding == FileEncoding::Ansi) return {ansi, ansi};
        const std::u16string wide = ToWide(CodePage::Gbk, ansi);
        const std::u16string shown =
            encoding == FileEncoding::Utf8 ? wide.substr(0, wide.find(u'\0')) : wide;
        return {FromWide(CodePage::Gbk, shown), registration::EncodeUnicode(wide, encoding)};
    }
    // The first line of block `name`, and the line after its end line.
    std::optional<std::pair<std::size_t, std::size_t>> Block(std::string_view name) const {
        const registration::grammar::BlockNameMatch match(name);
        const Strings& lines = content.lines;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!match.Matches(lines[i])) continue;
            std::size_t end = i + 1;
            while (end < lines.size() && !registration::grammar::IsEndLine(lines[end])) ++end;
            return std::make_pair(i, std::min(end + 1, lines.size()));
        }
        return std::nullopt;
    }
};

std::optional<FileState> Read(const std::string& path, std::string_view hostName) {
    auto content = registration::ReadWholeTextFile(path);
    if (!content) return std::nullopt;
    return FileState{path, fuzz::ReadHostFile(hostName), std::move(*content)};
}

using Lines = std::vector<Line>;

Lines Concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What `file` reads back as after the edit of block `name`, or nothing when
// the edit fails there.
std::optional<Lines> SetValueModel(const FileState& file, std::string_view name,
                                   std::string_view key, std::string_view value) {
    const auto block = file.Block(name);
    if (!block) return std::nullopt;
    const std::string trimmed = registration::TrimBlanks(key);
    const std::string lowerKey = support::AnsiLower(trimmed);
    const Lines keyLine = file.Added(trimmed + "\t" + std::string(value));
    const Strings& lines = file.content.lines;
    for (std::size_t k = block->first + 1; k < lines.size(); ++k) {
        if (registration::grammar::IsEndLine(lines[k]))
            return Concat(Concat(file.Kept(0, k), keyLine), file.Kept(k, lines.size()));
        if (registration::StartsWithNoCase(lines[k], lowerKey))
            return Concat(Concat(file.Kept(0, k), keyLine), file.Kept(k + 1, lines.size()));
    }
    return std::nullopt;  // a block without an end line gets no key line
}

Lines ReplacedModel(const FileState& file, std::string_view name, std::string_view block) {
    const auto where = file.Block(name);
    const std::size_t size = file.content.lines.size();
    if (!where) return Concat(file.Kept(0, size), file.Added(block));
    return Concat(Concat(file.Kept(0, where->first), file.Added(block)),
                  file.Kept(where->second, size));
}

struct Expected {
    bool succeeds = false;
    std::size_t file = 0;  // which file changes
    Lines lines;
};

// The first file of the list that holds the block, as the list edits find it.
std::optional<std::size_t> Holder(const std::vector<std::optional<FileState>>& states,
                                  std::string_view name) {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i] && states[i]->Block(name)) return i;
    return std::nullopt;
}

Expected Model(Edit edit, const std::vector<std::optional<FileState>>& states,
               std::string_view name, std::string_view key, std::string_view value,
               std::string_view block) {
    Expected none;
    const bool noKey = registration::TrimBlanks(key).empty() || value.empty();
    const std::size_t first = 1;  // the list is "", file 1, file 2
    if (name.empty()) return none;
    switch (edit) {
        case Edit::SetValue:
        case Edit::SetValueInFiles: {
            if (noKey) return none;
            const auto holder =
                edit == Edit::SetValue
                    ? (states[first]->Block(name) ? std::optional(first) : std::nullopt)
                    : Holder(states, name);
            if (!holder) return none;
            const auto lines = SetValueModel(*states[*holder], name, key, value);
            if (!lines) return none;
            return {true, *holder, *lines};
        }
        case Edit::Remove:
        case Edit::RemoveFromFiles: {
            const auto holder =
                edit == Edit::Remove
                    ? (states[first]->Block(name) ? std::optional(first) : std::nullopt)
                    : Holder(states, name);
            if (!holder) return none;
            const FileState& file = *states[*holder];
            const auto where = file.Block(name);
            return {true, *holder,
                    Concat(file.Kept(0, where->first),
                           file.Kept(where->second, file.content.lines.size()))};
        }
        case Edit::Replace:
        case Edit::ReplaceOrAdd:
            if (block.empty()) return none;
            if (edit == Edit::Replace && !states[first]->Block(name)) return none;
            return {true, first, ReplacedModel(*states[first], name, block)};
        case Edit::Upsert: {
            if (block.empty()) return none;
            std::optional<std::size_t> target = Holder(states, name);
            if (!target) {
                target = states.size() - 1;
                for (std::size_t i = 0; i < states.size(); ++i)
                    if (states[i] && support::AnsiLower(states[i]->path).ends_with("qvxreg.dat")) {
                        target = i;
                        break;
                    }
            }
            return {true, *target, ReplacedModel(*states[*target], name, block)};
        }
    }
    return none;
}

platform::files::Status Edited(Edit edit, const Strings& files, std::string_view name,
                               std::string_view key, std::string_view value,
                               std::string_view block) {
    switch (edit) {
        case Edit::SetValue:
            return RF::SetBlockValue(files[1], name, key, value);
        case Edit::Remove:
            return RF::RemoveBlock(files[1], name);
        case Edit::Replace:
            return RF::ReplaceBlock(files[1], name, block, RF::MissingBlock::Refuse);
        case Edit::ReplaceOrAdd:
            return RF::ReplaceBlock(files[1], name, block, RF::MissingBlock::Append);
        case Edit::Upsert:
            return RF::UpsertBlock(block, name, files);
        case Edit::SetValueInFiles:
            return RF::SetValueInFiles(files, name, key, value);
        case Edit::RemoveFromFiles:
            return RF::RemoveBlockFromFiles(files, name);
    }
    return platform::files::Status(platform::files::FailureKind::Other, 0, {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto fields = Fields(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string_view control = fields[0];
    const unsigned op = control.empty() ? 0 : static_cast<unsigned char>(control[0]);
    const unsigned flags = control.size() < 2 ? 0 : static_cast<unsigned char>(control[1]);
    const Edit edit = static_cast<Edit>(op % kEdits);
    const std::string name(fields[1]), key(fields[2]), value(fields[3]), block(fields[4]);

    // (The reads of 64 KiB are the line reader's own target: here they
    // would cost more than all else.)
    constexpr std::size_t kReadSizes[] = {4096, 1, 3, 7};
    registration::SetReadChunkForTesting(kReadSizes[(flags >> 5) & 3]);

    // The list: an empty path, which every operation passes over, then the two files.
    const std::string second = flags & 1 ? "QvxReg.dat" : "second.dat";
    fuzz::RemoveHostFile("reg");
    fuzz::WriteHostFile("reg/first.dat", Stored(fields[5], flags));
    fuzz::WriteHostFile("reg/" + second, fields[6]);
    const Strings files = {"", fuzz::WindowsPath("reg/first.dat"),
                           fuzz::WindowsPath("reg/" + second)};
    const std::string hostNames[] = {"", "reg/first.dat", "reg/" + second};

    std::vector<std::optional<FileState>> states = {std::nullopt};
    for (std::size_t i = 1; i < files.size(); ++i) {
        states.push_back(Read(files[i], hostNames[i]));
        FUZZ_CHECK(states.back().has_value());
    }

    // The name given and a few names the files hold.
    Strings names;
    RF::ReadAllBlockNames(files, names);
    Strings queries = {name};
    for (const std::string& held : names)
        if (queries.size() < 3 && std::find(queries.begin(), queries.end(), held) == queries.end())
            queries.push_back(held);
    CheckReadersAgree(files, queries, key);

    const Expected expected = Model(edit, states, name, key, value, block);
    const bool done = Edited(edit, files, name, key, value, block).ok();
    FUZZ_CHECK_EQ(done, expected.succeeds);
    for (std::size_t i = 1; i < files.size(); ++i) {
        const std::string bytes = fuzz::ReadHostFile(hostNames[i]);
        if (!done || i != expected.file) {
            FUZZ_CHECK_EQ(bytes, states[i]->bytes);  // untouched, byte for byte
            continue;
        }
        const auto after = Read(files[i], hostNames[i]);
        FUZZ_CHECK(after.has_value());
        FUZZ_CHECK_EQ(static_cast<int>(after->content.encoding),
                      static_cast<int>(states[i]->Written()));
        // Compared by their bytes in the encoding written, whether or not
        // the lines that lost characters are still there.
        const bool ownEncoding = states[i]->Written() != FileEncoding::Ansi;
        Lines read;
        for (std::size_t k = 0; k < after->content.lines.size(); ++k)
            read.push_back({after->content.lines[k],
                            ownEncoding ? after->content.fileLines[k] : after->content.lines[k]});
        if (Trimmed(read) != Trimmed(expected.lines))
            fuzz::Fail("the edited file reads back as the model of the edit says", __FILE__,
                       __LINE__,
                       "file " + fuzz::Shown(bytes) + "\n    read" + Shown(read) + "\n    model" +
                           Shown(expected.lines));
    }
    CheckReadersAgree(files, queries, key);
    return 0;
}
