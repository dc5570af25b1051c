/*
 * Writes a command's per-plug-in outcomes either as tab-separated rows, with a Salt state line
 * under --stateful, or as one JSON document. Both forms share the same changed count and the ASCII
 * comment, which are built from the session's outcomes and its whole-command failure flag.
 */
#include "cli/outcomes.h"

#include <algorithm>

#include <json/value.h>

#include "cli/output.h"

namespace cli {
namespace {

// Counts the outcomes marked changed; any non-zero count makes the command report changed.
std::size_t Changes(const Session& session) {
    return std::count_if(session.outcomes.begin(), session.outcomes.end(),
                         [](const PluginOutcome& outcome) { return outcome.changed; });
}

// "qvx: 2 changed, 1 failed" (ASCII, for scripts).
std::string Comment(const Session& session) {
    std::size_t failures = std::count_if(session.outcomes.begin(), session.outcomes.end(),
                                         [](const PluginOutcome& outcome) { return !outcome.ok; });
    // A failed command with no failed plug-in still counts one failure: two changed outcomes plus
    // session.failed give "2 changed, 1 failed".
    if (failures == 0 && session.failed) failures = 1;  // a failure of the whole command
    return "qvx: " + std::to_string(Changes(session)) + " changed, " + std::to_string(failures) +
           " failed";
}

}  // namespace

void WriteOutcomes(const Session& session) {
    const bool changed = Changes(session) > 0;
    const std::string comment = Comment(session);
    // In text mode, only the rows and the optional stateful line are written here; the session's
    // failures list is not.
    if (!session.invocation.json) {
        for (const PluginOutcome& outcome : session.outcomes)
            WriteRow({outcome.plugin, outcome.status});
        // Salt's stateful commands read their last line.
        if (session.invocation.stateful)
            WriteLine(std::string("changed=") + (changed ? "yes" : "no") + " comment='" + comment +
                      "'");
        return;
    }
    Json::Value results(Json::arrayValue);
    for (const PluginOutcome& outcome : session.outcomes) {
        Json::Value object(Json::objectValue);
        object["plugin"] = JsonText(outcome.plugin);
        object["status"] = JsonText(outcome.status);
        object["ok"] = outcome.ok;
        object["changed"] = outcome.changed;
        // Code and message are added only to failed results, so a script finds them exactly when
        // ok is false.
        if (!outcome.ok) {
            object["code"] = outcome.code;
            object["message"] = JsonText(outcome.message);
        }
        results.append(object);
    }
    Json::Value failures(Json::arrayValue);
    for (const Failure& failure : session.failures) {
        Json::Value object(Json::objectValue);
        object["code"] = failure.code;
        object["message"] = JsonText(failure.message);
        failures.append(object);
    }
    Json::Value document(Json::objectValue);
    // The top-level ok comes from session.failed alone, not from the per-result ok values.
    document["ok"] = !session.failed;
    document["changed"] = changed;
    document["comment"] = comment;
    document["results"] = results;
    document["failures"] = failures;
    WriteJson(document);
}

}  // namespace cli
