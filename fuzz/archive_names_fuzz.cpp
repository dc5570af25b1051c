// libFuzzer target: where an archive entry may land (SafeEntryComponents of
// tools/archiver), for any entry name.
//
// Oracle: a model of how Windows normalises the path of an accepted name
// below the destination folder (both separators, "." and empty components
// skipped, trailing dots and blanks of every component dropped). An accepted
// name must stay below the folder, component by component as the archiver
// gives them, with no drive, stream, rooted or UNC path, no control character
// and no component that Windows takes for a device (checked here on its own).
// Accepted components joined again give the same components.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry_path.h"
#include "fuzz_support.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string WithoutTrailingDotsAndBlanks(std::string text) {
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    return text;
}

bool NamesDevice(const std::string& component) {
    std::string base = component.substr(0, component.find('.'));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (char& c : base)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
           base[3] >= '1' && base[3] <= '9';
}

// The components below the folder Windows would open, or nothing when the
// path leaves it (or is no plain relative path at all).
std::optional<std::vector<std::string>> WindowsComponents(std::string_view name) {
    if (name.empty() || IsSeparator(name.front())) return std::nullopt;  // rooted or UNC
    if (name.find(':') != std::string_view::npos) return std::nullopt;   // drive or stream
    std::vector<std::string> components;
    std::string current;
    const auto finish = [&]() -> bool {
        const std::string part = std::move(current);
        current.clear();
        if (part.empty() || part == ".") return true;
        const std::string kept = WithoutTrailingDotsAndBlanks(part);
        if (kept.empty()) return false;  // "..", "...", ". ": up, or nowhere
        components.push_back(kept);
        return true;
    };
    for (const char c : name) {
        if (!IsSeparator(c)) {
            current += c;
        } else if (!finish()) {
            return std::nullopt;
        }
    }
    if (!finish()) return std::nullopt;
    return components;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const auto accepted = archiver::SafeEntryComponents(name);
    if (!accepted) return 0;

    const auto windows = WindowsComponents(name);
    FUZZ_CHECK(windows.has_value());
    FUZZ_CHECK_EQ(windows->size(), accepted->size());
    std::string joined;
    for (std::size_t i = 0; i < accepted->size(); ++i) {
        const std::string& component = (*accepted)[i];
        FUZZ_CHECK_EQ(WithoutTrailingDotsAndBlanks(component), (*windows)[i]);
        FUZZ_CHECK(!NamesDevice((*windows)[i]));
        for (const char c : component) {
            const auto byte = static_cast<unsigned char>(c);
            FUZZ_CHECK(byte >= 0x20 && byte != 0x7F && !IsSeparator(c));
            FUZZ_CHECK(std::string_view("<>:\"|?*").find(c) == std::string_view::npos);
        }
        joined += (i ? "/" : "") + component;
    }
    if (!accepted->empty()) {
        const auto again = archiver::SafeEntryComponents(joined);
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK_EQ(*again, *accepted);
    }
    return 0;
}
