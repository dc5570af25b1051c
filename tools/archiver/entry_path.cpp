#include "entry_path.h"

#include <string_view>

#include "support/device_name.h"

namespace archiver {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::vector<std::string> SplitComponents(std::string_view name) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : name) {
        if (IsSeparator(c)) {
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

bool HasForbiddenCharacter(std::string_view part) {
    for (char c : part) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return true;
        if (std::string_view("<>:\"|?*").find(c) != std::string_view::npos) return true;
    }
    return false;
}

bool IsDotsAndBlanksOnly(std::string_view part) {
    return part.find_first_not_of(". ") == std::string_view::npos;
}

bool IsRooted(std::string_view name) { return !name.empty() && IsSeparator(name.front()); }

}  // namespace

std::optional<std::vector<std::string>> SafeEntryComponents(std::string_view name) {
    if (name.empty() || IsRooted(name)) return std::nullopt;
    std::vector<std::string> result;
    for (std::string& part : SplitComponents(name)) {
        if (part == ".") continue;
        if (part == ".." || HasForbiddenCharacter(part) || IsDotsAndBlanksOnly(part) ||
            support::IsDeviceName(part))
            return std::nullopt;
        result.push_back(std::move(part));
    }
    return result;
}

}  // namespace archiver
