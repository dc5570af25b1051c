#pragma once

#include <string>
#include <vector>

#include "env/env_entry.h"

namespace env {

// The list of environments in config\env.json beside the host program: a JSON
// array of objects, tab-indented, GBK characters written as themselves.
class EnvStore {
  public:
    // Module folder + "config\env.json".
    static std::string Path();

    // Every environment of the file in file order, its texts as the file holds
    // them, so that saving the list writes back what the user did not change;
    // empty when the file is missing, blank, not JSON or not an array. An
    // element that is not an object gives an all-default entry; a missing key
    // or a value of another type gives the field's default.
    static std::vector<EnvEntry> Load();

    // Replaces the file with `entries`, crash-safely: on a failure (no `config`
    // folder, no rights) the old file stays as it was and false is returned.
    // Saving an unchanged list writes a byte-identical file.
    static bool Save(const std::vector<EnvEntry>& entries);
};

// The current environment of the file: the last element flagged `iscurr`, else
// the first; an all-default entry when the file holds none. Its folders
// (`mpath`, `spath`, `ppath`) end with a backslash even where the file's lack
// it; the file itself is left as it is.
EnvEntry LoadCurrentEnvironment();

}  // namespace env
