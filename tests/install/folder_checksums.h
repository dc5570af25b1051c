#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "testsupport/temp_dir.h"

namespace installtest {

// Every file and folder under `folder`: its relative path (UTF-8) and, for a file, its
// size and a checksum of its bytes.
inline std::map<std::string, std::string> ChecksumList(const std::filesystem::path& folder) {
    std::map<std::string, std::string> list;
    if (!std::filesystem::exists(folder)) return list;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string relative =
            testsupport::Utf8(std::filesystem::relative(entry.path(), folder));
        if (entry.is_directory()) {
            list[relative] = "folder";
            continue;
        }
        const std::string bytes = testsupport::ReadHostFile(entry.path());
        list[relative] =
            std::to_string(bytes.size()) + " " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return list;
}

// The names (UTF-8) of the entries of `folder`, as on disk.
inline std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    if (!std::filesystem::exists(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(testsupport::Utf8(entry.path().filename()));
    return names;
}

}  // namespace installtest
