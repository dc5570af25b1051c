#pragma once

#include <optional>
#include <string>
#include <vector>

// The command line of qvxctl: a command, its operands and its options.
namespace cli {

// How long a change waits for another run's lock unless --wait says.
inline constexpr int kDefaultWaitSeconds = 30;

struct Invocation {
    std::string command;                // "envs", "search", "list", ...
    std::vector<std::string> operands;  // what follows the command, options taken out
    std::optional<std::string> env;     // --env NAME: an environment other than the current one
    bool json = false;                  // --json: one JSON document on standard output
    bool overwrite = false;             // --overwrite: install over a registered plug-in
    bool all = false;                   // --all: every upgradable plug-in
    std::optional<std::string> group;   // --group GROUP: a whole group
    bool prune = false;                 // --prune: remove what the list does not name
    bool dryRun = false;                // --dry-run: print the plan only
    std::optional<int> waitSeconds;     // --wait SECONDS: how long to wait for another run
    std::optional<std::string> mirror;  // --mirror DIR: records and archives from a mirror folder
    std::string
        mirrorKeys;  // --mirror-key KEY (each one given): keys the mirror may be signed with
    std::optional<std::string> list;     // --list FILE: the plug-ins a mirror is made for
    std::optional<int> busyExit;         // --busy-exit N: the exit code while Creo runs
    std::optional<int> driftExit;        // --drift-exit N: check's exit code for a drifted seat
    bool stateful = false;               // --stateful: a last line changed=yes|no comment='...'
    std::optional<std::string> since;    // --since DATE: history from that day or time on
    std::optional<std::string> logFile;  // --log FILE: the output's lines also go there
};

// What the command line came to: an invocation, or the usage problem to tell.
struct ParsedArguments {
    std::optional<Invocation> invocation;
    std::string problem;  // GBK, empty with an invocation
};

// Reads `arguments` (without the program name), by the table of commands
// (commands.h) and of options. An unknown command or option, an option the
// command does not take, a missing value or a wrong
// number of operands is a problem.
ParsedArguments ParseArguments(const std::vector<std::string>& arguments);

// The usage text (GBK).
std::string UsageText();

}  // namespace cli
