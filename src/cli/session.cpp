#include "cli/session.h"

#include "cli/output.h"

namespace cli {

void Fail(Session& session, std::string_view text) {
    WriteError(text);
    session.failed = true;
}

void Report(Session& session, std::string plugin, std::string status, bool ok) {
    if (!ok) session.failed = true;
    session.outcomes.push_back({std::move(plugin), std::move(status), ok});
}

}  // namespace cli
