#include "support/gbk_text.h"

#include "platform/codepage.h"

namespace support {
namespace {

// The position of the last character of `text` that is `c`, or npos.
std::size_t LastCharacter(std::string_view text, char c) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); i += GbkCharacterLength(text, i)) {
        if (text[i] == c) found = i;
    }
    return found;
}

// The position of the last character of `text`, or npos when it is empty.
std::size_t LastCharacterStart(std::string_view text) {
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); i += GbkCharacterLength(text, i)) last = i;
    return last;
}

}  // namespace

std::size_t GbkCharacterLength(std::string_view text, std::size_t at) {
    return platform::codepage::GbkCharacterLength(text, at);
}

bool EndsWithSeparator(std::string_view path) {
    const std::size_t last = LastCharacterStart(path);
    if (last == std::string_view::npos || last + 1 != path.size()) return false;
    return path[last] == '\\' || path[last] == '/';
}

std::string WithTrailingSeparator(std::string_view folder) {
    std::string out(folder);
    if (!out.empty() && !EndsWithSeparator(out)) out += '\\';
    return out;
}

std::string WithoutTrailingSeparator(std::string_view path) {
    std::string out(path);
    if (EndsWithSeparator(out)) out.pop_back();
    return out;
}

std::string_view FolderPart(std::string_view path) {
    const std::size_t backslash = LastCharacter(path, '\\');
    return backslash == std::string_view::npos ? std::string_view() : path.substr(0, backslash + 1);
}

}  // namespace support
