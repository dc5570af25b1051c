#pragma once

#include <optional>
#include <string>
#include <vector>

namespace archiver {

// What one run is asked to do: `x [switches] archive [folder\]`.
struct Command {
    std::string archive;     // Windows path (GBK)
    std::string folder;      // Windows path (GBK); empty for the current folder
    bool overwrite = false;  // -o+ replaces existing files; otherwise they are kept
    bool quiet = false;      // -inul: no messages at all
};

// Reads the arguments after the program name. Nothing, with `error` set, when
// the line is not one this archiver understands.
std::optional<Command> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

}  // namespace archiver
