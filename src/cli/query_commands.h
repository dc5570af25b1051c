#pragma once

#include "cli/session.h"

// The commands that only read: the environments, the catalogue's search and
// the manager's list.
namespace cli {

// The environments of config\env.json: name, main version, bitness, start
// folder and which is current.
void ListEnvironments(Session& session);

// What the search window lists for the keyword (the operand, or all), with
// the installed state in the session's environment.
void SearchCatalogue(Session& session);

// What the plug-in manager lists for the session's environment.
void ListRegistered(Session& session);

}  // namespace cli
