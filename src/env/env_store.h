#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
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

// The index of the current environment of `entries`: the last one flagged
// `iscurr`, else 0.
std::size_t CurrentEnvironmentIndex(const std::vector<EnvEntry>& entries);

// The first environment of the file named exactly `name`, its folders ending
// with a backslash as LoadCurrentEnvironment's do; nothing when there is none.
std::optional<EnvEntry> LoadEnvironmentNamed(std::string_view name);

}  // namespace env
