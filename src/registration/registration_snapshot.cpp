#include "registration/registration_snapshot.h"

#include "registration/block_grammar.h"
#include "registration/text_file.h"
#include "registration/text_rules.h"

namespace registration {

RegistrationSnapshot::RegistrationSnapshot(const std::vector<std::string>& files) {
    filesLines_.reserve(files.size());
    for (const std::string& file : files) {
        filesLines_.push_back(file.empty() ? std::vector<std::string>() : ReadTextLines(file));
    }
}

std::vector<std::string> RegistrationSnapshot::AllBlockNames() const {
    std::vector<std::string> names;
    for (const auto& lines : filesLines_) {
        for (std::string& name : grammar::BlockNames(lines)) names.push_back(std::move(name));
    }
    return names;
}

bool RegistrationSnapshot::IsRegistered(std::string_view name) const {
    if (TrimBlanks(name).empty()) return false;
    for (const auto& lines : filesLines_) {
        if (grammar::HasBlock(lines, name)) return true;
    }
    return false;
}

bool RegistrationSnapshot::FindEntry(std::string_view name, RegistrationEntry& entry) const {
    if (filesLines_.empty()) return false;
    RegistrationEntry last;
    for (const auto& lines : filesLines_) {
        last = grammar::Entry(lines, name);
        if (!last.startup.empty()) break;
    }
    entry = std::move(last);
    return !entry.startup.empty();
}

}  // namespace registration
