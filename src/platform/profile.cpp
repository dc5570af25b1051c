#include "platform/profile.h"

#include <cctype>

#include "platform/codepage.h"
#include "platform/files.h"

namespace platform::profile {
namespace {

using codepage::CodePage;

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

// The file's text in GBK.
std::string AnsiText(std::string bytes) {
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return codepage::FromWide(
            CodePage::Gbk, codepage::ToWide(CodePage::Utf8, std::string_view(bytes).substr(3)));
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        std::u16string wide;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            wide += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8);
        return codepage::FromWide(CodePage::Gbk, wide);
    }
    return bytes;
}

std::string Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::string Limited(std::string value, std::size_t bufferSize) {
    const std::size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
    if (value.size() > limit) value.resize(limit);
    return value;
}

}  // namespace

std::string ReadProfileString(std::string_view iniPath, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              std::size_t bufferSize) {
    const std::string fallback = Limited(std::string(Trim(defaultValue)), bufferSize);
    std::optional<std::string> bytes = files::ReadFile(iniPath);
    if (!bytes) return fallback;
    const std::string text = AnsiText(std::move(*bytes));

    enum class Where { Before, Inside, After } where = Where::Before;
    std::string_view rest = text;
    while (!rest.empty() && where != Where::After) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = Trim(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);

        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.find(']');
            const std::string_view name =
                Trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            if (where == Where::Inside)
                where = Where::After;
            else if (EqualsNoCase(name, section))
                where = Where::Inside;
            continue;
        }
        if (where != Where::Inside || line.empty() || line.front() == ';') continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        if (EqualsNoCase(Trim(line.substr(0, eq)), key))
            return Limited(Unquote(Trim(line.substr(eq + 1))), bufferSize);
    }
    return fallback;
}

}  // namespace platform::profile
