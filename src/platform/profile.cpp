/*
 * Reads one key from an INI file the way a single GetPrivateProfileString call does. AnsiText
 * first turns the file's bytes into GBK text, converting from UTF-8 or UTF-16 when a byte-order
 * mark leads. The text is then scanned line by line in three states: before, inside and after the
 * wanted section. The scan stops at the first header after that section, so later sections of the
 * same name are never searched. Both the found value and the default pass through Limited, which
 * cuts text as a caller's buffer would, keeping room for a terminating zero.
 */
#include "platform/profile.h"

#include <cctype>

#include "platform/codepage.h"
#include "platform/files.h"

namespace platform::profile {
namespace {

using codepage::CodePage;

// Blanks and tabs go from both ends, and a carriage return also goes from the end, so lines of a
// CRLF file lose their '\r' here.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// UTF-16 bytes after the mark as text; a stray last byte is no code unit.
std::u16string Utf16Text(std::string_view bytes, bool bigEndian) {
    std::u16string wide;
    wide.reserve(bytes.size() / 2);
    // The test i + 1 < size skips an odd final byte: for 5 bytes, the pairs at 0 and 2 are read
    // and byte 4 is ignored.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        wide += static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    return wide;
}

// The file's text in GBK. Like Windows, a file is read as Unicode when it
// begins with the mark of UTF-16 in either byte order (FF FE little, FE FF big
// endian) or of UTF-8.
std::string AnsiText(std::string bytes) {
    const std::string_view text = bytes;
    if (text.starts_with("\xEF\xBB\xBF"))
        return codepage::FromWide(CodePage::Gbk, codepage::ToWide(CodePage::Utf8, text.substr(3)));
    if (text.starts_with("\xFF\xFE"))
        return codepage::FromWide(CodePage::Gbk, Utf16Text(text.substr(2), false));
    if (text.starts_with("\xFE\xFF"))
        return codepage::FromWide(CodePage::Gbk, Utf16Text(text.substr(2), true));
    // A file without any of the three marks is returned unchanged and taken to be GBK already.
    return bytes;
}

std::string Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::string Limited(std::string value, std::size_t bufferSize) {
    // A zero size gives an empty result instead of wrapping around. With bufferSize 6 at most 5
    // bytes stay, so "abcdefg" becomes "abcde".
    const std::size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
    if (value.size() > limit) value.resize(limit);
    return value;
}

}  // namespace

std::string ReadProfileString(std::string_view iniPath, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              std::size_t bufferSize) {
    // The default is trimmed and limited once up front, so every way of giving up returns the same
    // value, including an unreadable file.
    const std::string fallback = Limited(std::string(Trim(defaultValue)), bufferSize);
    std::optional<std::string> bytes = files::ReadFile(iniPath);
    if (!bytes) return fallback;
    const std::string text = AnsiText(std::move(*bytes));

    enum class Where { Before, Inside, After } where = Where::Before;
    std::string_view rest = text;
    while (!rest.empty() && where != Where::After) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = Trim(rest.substr(0, end));
        // A last line without '\n' makes end npos; rest then becomes empty and the loop ends after
        // this line.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);

        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.find(']');
            // Without a ']' the name runs to the line's end, so "[abc" gives "abc", and "[ x ]"
            // gives "x" after trimming.
            const std::string_view name =
                Trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            // Any header met while inside ends the search. This check comes before the name
            // comparison, so a second header of the same name also stops it.
            if (where == Where::Inside)
                where = Where::After;
            else if (EqualsNoCase(name, section))
                where = Where::Inside;
            continue;
        }
        // Lines before the section, blank lines and ';' comments are skipped, and a line without
        // '=' is ignored below.
        if (where != Where::Inside || line.empty() || line.front() == ';') continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        // The first matching key wins. Its value is trimmed, then unquoted, then limited, so the
        // line k = 'a b' gives a b.
        if (EqualsNoCase(Trim(line.substr(0, eq)), key))
            return Limited(Unquote(Trim(line.substr(eq + 1))), bufferSize);
    }
    return fallback;
}

}  // namespace platform::profile
