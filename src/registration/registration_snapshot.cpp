/*
 * Holds the lines of each listed file, read once at construction, and answers the RegistrationFile
 * questions from those lines through the same grammar calls.
 */
#include "registration/registration_snapshot.h"

#include "registration/block_grammar.h"
#include "registration/text_file.h"
#include "registration/text_rules.h"

namespace registration {

RegistrationSnapshot::RegistrationSnapshot(const std::vector<std::string>& files) {
    filesLines_.reserve(files.size());
    for (const std::string& file : files) {
        // An empty path keeps an empty slot, so each slot's index stays its file's index in the
        // list.
        filesLines_.push_back(file.empty() ? std::vector<std::string>() : ReadTextLines(file));
    }
}

std::vector<std::string> RegistrationSnapshot::AllBlockNames() const {
    std::vector<std::string> names;
    for (const auto& lines : filesLines_) {
        // Names of all files in list order, duplicates kept, in a fresh vector.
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
    return grammar::FindFirstEntry(
        filesLines_.size(), [&](std::size_t i) { return grammar::Entry(filesLines_[i], name); },
        entry);
}

}  // namespace registration
