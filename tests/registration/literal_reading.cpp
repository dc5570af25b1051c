/*
 * Reads registration blocks line by line, as a reference for the library readers. Every query
 * reopens the file through CStdioFileEx, finds name lines by a lowered 'name' prefix, and compares
 * names trimmed and lowered. GetBlockValue makes one pass per key, and ReadEntry and FindEntry are
 * built only from HasBlock and GetBlockValue.
 */
#include "literal_reading.h"

#include "platform/files.h"
#include "registration/stdio_file_ex.h"
#include "registration/text_rules.h"
#include "support/ansi_case.h"

namespace registration::literal {
namespace {

using support::AnsiLower;

std::vector<std::string> Lines(std::string_view path) {
    CStdioFileEx file;
    std::vector<std::string> lines;
    // A file that will not open reads as having no lines.
    if (!file.Open(path)) return lines;
    std::string line;
    while (file.ReadString(line)) lines.push_back(line);
    file.Close();
    return lines;
}

bool BeginsWith(const std::string& lowered, const std::string& prefix) {
    return lowered.compare(0, prefix.size(), prefix) == 0;
}

std::string Mid(const std::string& text, std::size_t from) {
    return from < text.size() ? text.substr(from) : std::string();
}

// Takes only the leading decimal digits and stops at the first other character: '42abc' gives 42,
// 'abc' and '' give 0, and '99999999999' returns 2147483647 once the running value passes that
// bound.
std::int32_t Digits(const std::string& value) {
    long long n = 0;
    for (std::size_t i = 0; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        n = n * 10 + (value[i] - '0');
        if (n > 2147483647LL) return 2147483647;
    }
    return static_cast<std::int32_t>(n);
}

}  // namespace

void ReadBlockNames(std::string_view path, std::vector<std::string>& names) {
    if (path.empty() || !platform::files::Exists(path)) return;
    for (const std::string& line : Lines(path)) {
        // The prefix test also accepts 'names' and 'NAMEx'. Skipping five characters drops the
        // word and one separator, so 'NAMEx' gives an empty name and 'names foo' gives 'foo'.
        if (BeginsWith(AnsiLower(line), "name")) names.push_back(TrimBlanks(Mid(line, 5)));
    }
}

void ReadAllBlockNames(const std::vector<std::string>& files, std::vector<std::string>& names) {
    // Clears the list first, whereas ReadBlockNames only appends.
    names.clear();
    for (const std::string& file : files) ReadBlockNames(file, names);
}

bool HasBlock(std::string_view path, std::string_view name) {
    std::string wanted = TrimBlanks(name);
    // An empty or all-blank name never matches, not even a block whose name line is empty.
    if (path.empty() || wanted.empty() || !platform::files::Exists(path)) return false;
    wanted = AnsiLower(wanted);
    std::vector<std::string> names;
    ReadBlockNames(path, names);
    for (const std::string& n : names) {
        if (AnsiLower(TrimBlanks(n)) == wanted) return true;
    }
    return false;
}

bool IsRegistered(const std::vector<std::string>& files, std::string_view name) {
    std::string wanted = TrimBlanks(name);
    if (files.empty() || wanted.empty()) return false;
    wanted = AnsiLower(wanted);
    std::vector<std::string> names;
    for (const std::string& file : files) {
        names.clear();
        ReadBlockNames(file, names);
        for (const std::string& n : names) {
            if (AnsiLower(TrimBlanks(n)) == wanted) return true;
        }
    }
    return false;
}

// The block is the one HasBlock finds: names compare as HasBlock compares them,
// the name asked for trimmed, the name read trimmed once more.
std::string GetBlockValue(std::string_view path, std::string_view name, std::string_view key) {
    const std::string wanted = TrimBlanks(name);
    if (path.empty() || wanted.empty() || key.empty() || !platform::files::Exists(path)) return {};
    const std::string lowerName = AnsiLower(wanted);
    const std::string lowerKey = AnsiLower(key);
    bool inside = false;
    std::string value;
    for (const std::string& line : Lines(path)) {
        const std::string lowered = AnsiLower(line);
        if (BeginsWith(lowered, "name")) {
            // A later name line that does not match leaves inside set, so when there is no end
            // line the search runs on into the following blocks.
            if (AnsiLower(TrimBlanks(TrimBlanks(Mid(line, 5)))) == lowerName) inside = true;
        } else if (inside) {
            // The key must be followed by a blank or a tab, so 'startup' does not match 'startupx
            // dll'. For 'startup dll', Mid(line, 8) gives 'dll'.
            if (BeginsWith(lowered, lowerKey + " ") || BeginsWith(lowered, lowerKey + "\t")) {
                value = Mid(line, lowerKey.size() + 1);
                break;
            }
            // This is checked after the key, so a query for 'end' reads 'END x' as a value, while
            // 'END', 'endpoint' or any other line starting with 'end' closes the block.
            if (BeginsWith(lowered, "end")) break;
        }
    }
    return TrimBlanks(value);
}

RegistrationEntry ReadEntry(std::string_view path, std::string_view name) {
    RegistrationEntry entry;
    if (!HasBlock(path, name)) return entry;
    // The name is kept as it was asked, untrimmed.
    entry.name = std::string(name);
    entry.startup = GetBlockValue(path, name, "startup");
    const std::string kind = AnsiLower(entry.startup);
    // Java fields are read only for java blocks and file fields only for dll or spawn blocks, in
    // any letter case.
    if (kind == "java") {
        entry.java_app_class = GetBlockValue(path, name, "java_app_class");
        entry.java_app_classpath = GetBlockValue(path, name, "java_app_classpath");
        entry.java_app_start = GetBlockValue(path, name, "java_app_start");
        entry.java_app_stop = GetBlockValue(path, name, "java_app_stop");
    } else if (kind == "dll" || kind == "spawn") {
        entry.exec_file = GetBlockValue(path, name, "exec_file");
        entry.text_dir = GetBlockValue(path, name, "text_dir");
    }
    entry.fail_tol = GetBlockValue(path, name, "fail_tol");
    entry.description = GetBlockValue(path, name, "description");
    entry.revision = GetBlockValue(path, name, "revision");
    // A missing UNICODE_ENCODING counts as true, while DELAY_START and ALLOW_STOP count as true
    // only when they read 'true'.
    entry.unicode_encoding = AnsiLower(GetBlockValue(path, name, "unicode_encoding")) != "false";
    entry.delay_start = AnsiLower(GetBlockValue(path, name, "delay_start")) == "true";
    entry.allow_stop = AnsiLower(GetBlockValue(path, name, "allow_stop")) == "true";
    entry.instance_id = Digits(GetBlockValue(path, name, "#instance_id"));
    return entry;
}

bool FindEntry(const std::vector<std::string>& files, std::string_view name,
               RegistrationEntry& entry) {
    if (files.empty()) return false;
    RegistrationEntry read;
    for (const std::string& file : files) {
        read = ReadEntry(file, name);
        // The first file whose block has a startup value wins. Otherwise entry gets what the last
        // file gave, and it is left untouched only when files is empty.
        if (!read.startup.empty()) break;
    }
    entry = read;
    return !entry.startup.empty();
}

}  // namespace registration::literal
