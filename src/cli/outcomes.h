#pragma once

#include "cli/session.h"

namespace cli {

// What a command did to each plug-in: "plug-in<TAB>status" lines (and with
// --stateful Salt's last line changed=yes|no comment='...'), or the JSON
// document {"ok", "changed", "comment", "results": [{"plugin", "status",
// "ok", "changed"}], "failures": [{"code", "message"}]}; a failed result has
// its "code" and "message" too.
void WriteOutcomes(const Session& session);

}  // namespace cli
