#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"

// The commands of qvxctl, in one table that parsing, the usage text, the
// change check and the dispatch all read: adding a command is one row.
namespace cli {

struct Session;

// Which operands a command takes (after the options are taken out).
enum class Operands {
    None,
    Optional,  // any number, none too
    Required,  // at least one
    One,       // exactly one
    AtMostOne,
};

// Whether a command changes the environment: it then runs with the
// environment's lock held, after the recovery of what a run cut off.
enum class Changes { Never, Always, UnlessDryRun };

// Whether a command works on an environment (the one --env names, else the
// current one), which must be valid; a command of the seat reads --env itself.
enum class Works { OnSeat, OnEnvironment };

struct Command {
    std::string_view name;
    std::vector<std::string_view> options;  // besides the common ones
    Operands operands;
    Changes changes;
    Works works;
    // Runs the command; its exit code. A change runs inside the lock.
    int (*run)(Session&);
    // The exit code when the command cannot run at all (no environment, no
    // mirror): check's own, else 1.
    int cannotRunExit;
    std::string_view usage;  // its line of the usage text (GBK)
    // A problem with operands that the kind of operands does not tell
    // (either operands or an option), or empty.
    std::string (*checkOperands)(const Invocation&) = nullptr;
};

// The command named `name`, or nothing.
const Command* FindCommand(std::string_view name);
const std::vector<Command>& Commands();

// Whether `invocation` changes the environment.
bool ChangesEnvironment(const Command& command, const Invocation& invocation);

}  // namespace cli
