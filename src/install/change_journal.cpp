/*
 * Names, finds, writes and reads the journal of one change to a plug-in folder. NewJournal starts
 * a Prepared journal owned by this process, FreeChangeNumber picks a number none of whose four
 * names exists, and NamesOfChange turns that number into paths. FormatJournal writes a header line
 * and then one "key value" line per field, joined by CRLF; ParseJournal accepts only that shape,
 * with known keys, 0/1 flags and well-formed folder paths. WriteJournal goes through ReplaceFile
 * and ReadJournal through ReadFile, and ChangeNumberOf lets a later run map any entry of the group
 * folder, temporary files included, back to its change.
 */
#include "install/change_journal.h"

#include "platform/decimal.h"
#include "platform/files.h"
#include "platform/files_temporary_names.h"
#include "platform/process_snapshot.h"
#include "support/gbk_text.h"

namespace install {
namespace {

constexpr std::string_view kPrefix = "~qvx";
constexpr std::string_view kHeader = "qvx-change 1";
constexpr std::string_view kJournalSuffix = ".journal";
constexpr std::string_view kStagingSuffix = ".new";
constexpr std::string_view kBackupSuffix = ".old";
constexpr std::string_view kRegistrationSuffix = ".reg";
// FreeChangeNumber tries at most this many numbers before it gives up.
constexpr int kMaxChangeNumber = 1'000'000;

// A number as this program writes it: no leading zero.
std::optional<int> WholeNumber(std::string_view digits) {
    // Rejecting a leading zero keeps one spelling per number, so "~qvx07.journal" belongs to no
    // change while "0" itself is accepted.
    if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
    return platform::ParseDecimal(digits, 999'999'999);
}

// A value holding CR or LF would break into a second line, and the journal would no longer read
// back as written.
bool HoldsLineBreak(std::string_view value) {
    return value.find_first_of("\r\n") != std::string_view::npos;
}

// The number of names of a path below a folder: names joined by '\', none of
// them empty, "." or "..", and no drive or other separator; nothing for any
// other path.
std::optional<int> NamesBelow(std::string_view path) {
    int names = 0;
    std::size_t nameStart = 0;
    // The loop runs to at == size, so that the last name is closed the same way as the others:
    // "a\b" counts 2, "a\" ends on an empty name and fails, and "c:x" fails on the ':'.
    for (std::size_t at = 0; at <= path.size();) {
        if (at == path.size() || path[at] == '\\') {
            const std::string_view name = path.substr(nameStart, at - nameStart);
            if (name.empty() || name == "." || name == "..") return std::nullopt;
            ++names;
            nameStart = ++at;
            continue;
        }
        if (path[at] == '/' || path[at] == ':') return std::nullopt;
        // Stepping by whole GBK characters keeps a trail byte equal to '\' inside a double-byte
        // character from being taken as a separator.
        at += support::GbkCharacterLength(path, at);
    }
    return names;
}

const char* Flag(bool value) { return value ? "1" : "0"; }

std::optional<bool> ParseFlag(std::string_view value) {
    if (value == "1") return true;
    if (value == "0") return false;
    return std::nullopt;
}

// Applies one "key value" line to `journal`; false for a line it does not know.
bool ApplyLine(std::string_view key, std::string_view value, ChangeJournal& journal) {
    using Kind = ChangeJournal::Kind;
    using State = ChangeJournal::State;
    // Keys that take text or a number are matched first. A value of "0" or "1" is then required,
    // so both a bad flag and an unknown key fail. A repeated key overwrites the earlier one,
    // except "kept", which adds an entry.
    std::optional<bool> flag;
    if (key == "kind" && (value == "replace" || value == "delete")) {
        journal.kind = value == "replace" ? Kind::Replace : Kind::Delete;
    } else if (key == "state" && (value == "prepared" || value == "committed")) {
        journal.state = value == "prepared" ? State::Prepared : State::Committed;
    } else if (key == "owner") {
        const auto owner = WholeNumber(value);
        if (!owner) return false;
        journal.owner = *owner;
    } else if (key == "program") {
        journal.ownerProgram = value;
    } else if (key == "plugin") {
        journal.plugin = value;
    } else if (key == "registration") {
        journal.registration = value;
    } else if (key == "kept") {
        journal.keptEntries.emplace_back(value);
    } else if (!(flag = ParseFlag(value))) {
        return false;
    } else if (key == "had-plugin") {
        journal.hadPlugin = *flag;
    } else if (key == "created-group") {
        journal.createdGroup = *flag;
    } else if (key == "created-root") {
        journal.createdRoot = *flag;
    } else if (key == "registration-existed") {
        journal.registrationExisted = *flag;
    } else {
        return false;
    }
    return true;
}

}  // namespace

ChangeNames NamesOfChange(std::string_view groupFolder, int number) {
    // For example, "D:\g" or "D:\g\" with number 3 give "D:\g\~qvx3.journal", "D:\g\~qvx3.new\",
    // "D:\g\~qvx3.old\" and "D:\g\~qvx3.reg".
    const std::string base =
        support::WithTrailingSeparator(groupFolder) + std::string(kPrefix) + std::to_string(number);
    return {base + std::string(kJournalSuffix), base + std::string(kStagingSuffix) + "\\",
            base + std::string(kBackupSuffix) + "\\", base + std::string(kRegistrationSuffix)};
}

std::optional<int> ChangeNumberOf(std::string_view entryName) {
    if (!entryName.starts_with(kPrefix)) return std::nullopt;
    // For "~qvx3.journal.~12-1.tmp" the part before ".~" is "~qvx3.journal". It counts only when
    // it ends in a journal or registration suffix and WriterOf accepts the whole name as a
    // temporary of it.
    if (entryName.ends_with(".tmp")) {
        const std::size_t mark = entryName.find(".~");
        if (mark == std::string_view::npos) return std::nullopt;
        const std::string_view replaced = entryName.substr(0, mark);
        if ((!replaced.ends_with(kJournalSuffix) && !replaced.ends_with(kRegistrationSuffix)) ||
            !platform::files::temporaries::WriterOf(entryName, replaced))
            return std::nullopt;
        entryName = replaced;
    }
    entryName.remove_prefix(kPrefix.size());
    for (const std::string_view suffix :
         {kJournalSuffix, kStagingSuffix, kBackupSuffix, kRegistrationSuffix}) {
        if (entryName.ends_with(suffix))
            return WholeNumber(entryName.substr(0, entryName.size() - suffix.size()));
    }
    return std::nullopt;
}

// The state and every flag keep their defaults (Prepared, false), and the registration and kept
// entries start empty.
ChangeJournal NewJournal(ChangeJournal::Kind kind, std::string_view plugin) {
    const platform::processes::ProcessEntry self = platform::processes::CurrentProcess();
    ChangeJournal journal;
    journal.kind = kind;
    journal.owner = self.id;
    journal.ownerProgram = self.executableName;
    journal.plugin = plugin;
    return journal;
}

std::optional<int> FreeChangeNumber(std::string_view groupFolder) {
    // The scan is linear from 1, and a number counts as taken as soon as any one of its four names
    // exists, even a leftover folder on its own.
    for (int number = 1; number <= kMaxChangeNumber; ++number) {
        const ChangeNames names = NamesOfChange(groupFolder, number);
        if (!platform::files::Exists(names.journal) && !platform::files::Exists(names.staging) &&
            !platform::files::Exists(names.backup) &&
            !platform::files::Exists(names.registrationCopy))
            return number;
    }
    return std::nullopt;
}

bool FormatJournal(const ChangeJournal& journal, std::string& text) {
    const bool replace = journal.kind == ChangeJournal::Kind::Replace;
    const bool prepared = journal.state == ChangeJournal::State::Prepared;
    // Every field is written each time in this fixed order, with the kept entries last, one line
    // each.
    std::vector<std::pair<std::string_view, std::string>> lines = {
        {"kind", replace ? "replace" : "delete"},
        {"state", prepared ? "prepared" : "committed"},
        {"owner", std::to_string(journal.owner)},
        {"program", journal.ownerProgram},
        {"plugin", journal.plugin},
        {"had-plugin", Flag(journal.hadPlugin)},
        {"created-group", Flag(journal.createdGroup)},
        {"created-root", Flag(journal.createdRoot)},
        {"registration", journal.registration},
        {"registration-existed", Flag(journal.registrationExisted)},
    };
    for (const std::string& kept : journal.keptEntries) lines.emplace_back("kept", kept);
    text = std::string(kHeader);
    for (const auto& [key, value] : lines) {
        // Formatting stops at the first value that holds a line break; `text` is then only partly
        // built and must not be written.
        if (HoldsLineBreak(value)) return false;
        text += "\r\n" + std::string(key) + " " + value;
    }
    return true;
}

std::optional<ChangeJournal> ParseJournal(std::string_view text) {
    ChangeJournal journal;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        const std::string_view line = text.substr(0, end);
        // The last line is read whether or not a CRLF ends it, but a blank line within the text
        // has no space and rejects the journal.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 2);
        if (first) {
            if (line != kHeader) return std::nullopt;
            first = false;
            continue;
        }
        // The key ends at the first space, so a value may itself hold spaces.
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos) return std::nullopt;
        if (!ApplyLine(line.substr(0, blank), line.substr(blank + 1), journal)) return std::nullopt;
    }
    // Empty text and a journal without a header both give nothing. The plug-in must be exactly one
    // name (for example, "abc", not "a\b" or ""), while each kept entry may be any well-formed
    // path below the folder. Keys that are missing keep their defaults.
    if (first || NamesBelow(journal.plugin) != 1) return std::nullopt;
    for (const std::string& kept : journal.keptEntries) {
        if (!NamesBelow(kept)) return std::nullopt;
    }
    return journal;
}

platform::files::Status WriteJournal(const std::string& path, const ChangeJournal& journal) {
    std::string text;
    // When formatting fails, no file is touched.
    if (!FormatJournal(journal, text)) return {platform::files::FailureKind::Other, 0, path};
    return platform::files::ReplaceFile(path, text);
}

std::optional<ChangeJournal> ReadJournal(const std::string& path) {
    // An unreadable file gives nothing, just as text that does not parse does.
    const auto text = platform::files::ReadFile(path);
    if (!text) return std::nullopt;
    return ParseJournal(*text);
}

}  // namespace install
