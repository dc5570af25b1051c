#pragma once

namespace cli {

// What a run of qvxctl tells the script that started it.
enum class ExitStatus {
    Done = 0,         // everything asked for was done
    Failed = 1,       // something failed; each failure went to standard error
    Usage = 2,        // the command line was wrong
    CreoRunning = 3,  // Creo runs: nothing was changed (--busy-exit changes the code)
};

// check: the seat differs from the list (--drift-exit changes the code), or
// the check could not run.
inline constexpr int kDriftExitCode = 1;
inline constexpr int kCheckFailedExitCode = 2;

}  // namespace cli
