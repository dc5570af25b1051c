/*
 * Keeps the record of one command run. Fail writes a message to standard error and queues a coded
 * Failure. Report appends a PluginOutcome; when the outcome is not ok, it folds in every failure
 * queued since the previous outcome. ReportUnchanged reports success and then clears `changed`.
 * `reportedFailures` is the cursor that gives each failure to at most one outcome.
 */
#include "cli/session.h"

#include "cli/output.h"

namespace cli {

void Fail(Session& session, std::string_view text, std::string_view code) {
    WriteError(text);
    session.failed = true;
    session.failures.push_back({std::string(code), std::string(text)});
}

void Report(Session& session, std::string plugin, std::string status, bool ok) {
    PluginOutcome outcome{std::move(plugin), std::move(status), ok, ok, {}, {}};
    if (!ok) {
        session.failed = true;
        // With no failure queued since the last outcome, the code stays "failed" and the message
        // stays empty.
        outcome.code = kFailedCode;
        for (std::size_t i = session.reportedFailures; i < session.failures.size(); ++i) {
            // The first failure told is the cause; later ones follow from it.
            if (i == session.reportedFailures) outcome.code = session.failures[i].code;
            if (!outcome.message.empty()) outcome.message += "\r\n";
            outcome.message += session.failures[i].message;
        }
    }
    // This also advances after an ok outcome, so failures told before a successful report are
    // never attached to a later failed one.
    session.reportedFailures = session.failures.size();
    session.outcomes.push_back(std::move(outcome));
}

void ReportUnchanged(Session& session, std::string plugin, std::string status) {
    Report(session, std::move(plugin), std::move(status), true);
    session.outcomes.back().changed = false;
}

}  // namespace cli
