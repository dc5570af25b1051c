#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalogue.h"
#include "cli/arguments.h"
#include "cli/exit_status.h"
#include "env/env_entry.h"
#include "install/archive_source.h"

namespace cli {

// What a change command came to for one plug-in: its name and the status
// text the windows show for it (安装完毕, 取消安装, 启动成功, ...).
struct PluginOutcome {
    std::string plugin;
    std::string status;
    bool ok = true;
    bool changed = false;  // the seat changed (an install, an upgrade, a removal, ...)
    std::string code;      // of a failure: a stable ASCII name of what went wrong
    std::string message;   // of a failure: what the user was told
};

// A failure told on standard error, with a stable ASCII code for scripts.
struct Failure {
    std::string code;
    std::string message;
};

// One run of a command: what was asked, the environment it works on, where
// its records and archives come from (the catalogue, or the mirror of
// --mirror), what it
// did to each plug-in, and whether something failed on the way (every
// failure has been written to standard error, the system's messages among
// them).
struct Session {
    Invocation invocation;
    env::EnvEntry environment;
    catalog::Catalogue catalogue;
    std::shared_ptr<install::ArchiveSource> archives;
    bool failed = false;
    std::vector<PluginOutcome> outcomes;
    std::vector<Failure> failures;
    std::size_t reportedFailures = 0;  // the failures an outcome has taken up

    ExitStatus Status() const { return failed ? ExitStatus::Failed : ExitStatus::Done; }
};

// The code of a failure nothing more precise is known of.
inline constexpr std::string_view kFailedCode = "failed";

// Writes `text` to standard error and counts it as a failure, of `code`.
void Fail(Session& session, std::string_view text, std::string_view code = kFailedCode);

// Notes what happened to a plug-in; an outcome that is not ok is a failure,
// and takes up the code and text of the failures told since the last outcome.
void Report(Session& session, std::string plugin, std::string status, bool ok);

// Notes a plug-in left as it was, as asked (kept, already registered).
void ReportUnchanged(Session& session, std::string plugin, std::string status);

}  // namespace cli
