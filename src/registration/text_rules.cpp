#include "registration/text_rules.h"

#include <algorithm>

#include "support/ansi_case.h"
#include "support/gbk_text.h"

namespace registration {
namespace {

void TrimLeft(std::string_view& text, char c) {
    while (!text.empty() && text.front() == c) text.remove_prefix(1);
}

void TrimRight(std::string_view& text, char c) {
    while (!text.empty() && text.back() == c) text.remove_suffix(1);
}

}  // namespace

std::string TrimBlanks(std::string_view text) {
    TrimLeft(text, ' ');
    TrimRight(text, ' ');
    TrimLeft(text, '\t');
    TrimRight(text, '\t');
    return std::string(text);
}

bool IsSamePath(std::string_view a, std::string_view b) {
    if (a == b) return true;
    return support::AnsiLower(ToBackslashes(a)) == support::AnsiLower(ToBackslashes(b));
}

std::string ToBackslashes(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

std::string NormalizedFolder(std::string_view folder) {
    std::string out = ToBackslashes(folder);
    if (!support::EndsWithSeparator(out)) out += '\\';
    return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) return false;
    // Lowering only the head gives the same bytes as lowering the whole line:
    // the double-byte scan runs from the start either way.
    return support::AnsiLower(text.substr(0, lowerPrefix.size())) == lowerPrefix;
}

std::string_view DropPrefix(std::string_view text, std::size_t count) {
    return count >= text.size() ? std::string_view() : text.substr(count);
}

}  // namespace registration
