#pragma once

#include "env/env_entry.h"

namespace env {

// The process-wide current environment. All-default until the start-up sets
// it; set only by the start-up and by the search window's environment button,
// both times to LoadCurrentEnvironment(), and read everywhere else. Its
// folders end with a backslash.
extern EnvEntry CurrentEnv;

}  // namespace env
