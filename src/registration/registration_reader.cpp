/*
 * Answers read-only questions about registration files by reading each file's lines once through
 * ReadTextLines and handing them to the block grammar. An empty path or blank name answers empty
 * without opening the file.
 */
#include "registration/block_grammar.h"
#include "registration/registration_file.h"
#include "registration/text_file.h"
#include "registration/text_rules.h"

namespace registration::RegistrationFile {

void ReadBlockNames(std::string_view path, std::vector<std::string>& names) {
    if (path.empty()) return;
    for (std::string& name : grammar::BlockNames(ReadTextLines(path))) {
        names.push_back(std::move(name));
    }
}

void ReadAllBlockNames(const std::vector<std::string>& files, std::vector<std::string>& names) {
    // Cleared first, so names from an earlier call never remain.
    names.clear();
    for (const std::string& file : files) ReadBlockNames(file, names);
}

bool HasBlock(std::string_view path, std::string_view name) {
    if (path.empty() || TrimBlanks(name).empty()) return false;
    return grammar::HasBlock(ReadTextLines(path), name);
}

bool IsRegistered(const std::vector<std::string>& files, std::string_view name) {
    if (files.empty() || TrimBlanks(name).empty()) return false;
    // Files are read in list order and the search stops at the first file with the block, so later
    // files are not opened.
    for (const std::string& file : files) {
        if (HasBlock(file, name)) return true;
    }
    return false;
}

std::string GetBlockValue(std::string_view path, std::string_view name, std::string_view key) {
    if (path.empty() || name.empty() || key.empty()) return {};
    return grammar::BlockValue(ReadTextLines(path), name, key);
}

RegistrationEntry ReadEntry(std::string_view path, std::string_view name) {
    if (path.empty() || TrimBlanks(name).empty()) return {};
    return grammar::Entry(ReadTextLines(path), name);
}

bool FindEntry(const std::vector<std::string>& files, std::string_view name,
               RegistrationEntry& entry) {
    // FindFirstEntry gets only the count and a reader by index; each call of the lambda opens that
    // file through ReadEntry.
    return grammar::FindFirstEntry(
        files.size(), [&](std::size_t i) { return ReadEntry(files[i], name); }, entry);
}

}  // namespace registration::RegistrationFile
