#pragma once

#include <optional>

#include "install/seat_sources.h"

namespace ui {

// Where the windows take records and archives from for the current
// environment: the mirror of config\qvx.ini, else the catalogue server.
// Nothing, the user told why, when the configured mirror cannot be used.
std::optional<install::Sources> OpenWindowSources();

}  // namespace ui
