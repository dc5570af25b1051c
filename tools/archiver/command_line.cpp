#include "command_line.h"

namespace archiver {
namespace {

bool IsSwitch(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// A folder written as "D:\x\" reaches us, split by the C runtime's rules, as
// D:\x" (the backslash escapes the closing quote). A double quote can never be
// part of a Windows name, so it stands for the final backslash.
std::string RepairFinalQuote(std::string path) {
    if (!path.empty() && path.back() == '"') path.back() = '\\';
    return path;
}

bool ApplySwitch(const std::string& arg, Command& command) {
    if (arg == "-o+") {
        command.overwrite = true;
    } else if (arg == "-o-") {
        command.overwrite = false;
    } else if (arg == "-inul") {
        command.quiet = true;
    } else if (arg != "-ibck" && arg != "-y") {
        return false;
    }
    return true;
}

}  // namespace

std::optional<Command> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    if (args.empty() || args[0] != "x") {
        error = "only the command x (extract with full paths) is supported";
        return std::nullopt;
    }
    Command command;
    std::vector<std::string> names;
    bool switchesEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!switchesEnded && arg == "--") {
            switchesEnded = true;
        } else if (!switchesEnded && IsSwitch(arg)) {
            if (!ApplySwitch(arg, command)) {
                error = "unknown switch " + arg;
                return std::nullopt;
            }
        } else {
            names.push_back(arg);
        }
    }
    if (names.empty() || names.size() > 2 || names[0].empty()) {
        error = "expected an archive and at most one destination folder";
        return std::nullopt;
    }
    command.archive = names[0];
    if (names.size() == 2) command.folder = RepairFinalQuote(names[1]);
    return command;
}

}  // namespace archiver
