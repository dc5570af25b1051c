#pragma once

#include "cli/session.h"

namespace cli {

// qvxctl mirror DIR PLUGIN... | DIR --list FILE: writes into DIR what seats
// without the catalogue need to install those plug-ins (the records of the
// session's Creo version and bitness, the groups installed whole, the
// archives) and the index naming each archive with its size and SHA-256.
// Run again, it adds what is new and replaces what changed; an archive is
// renamed into place once complete and the index is replaced crash-safely
// after each plug-in, so an interrupted run leaves the mirror as it was
// before that plug-in.
void MirrorPlugins(Session& session);

}  // namespace cli
