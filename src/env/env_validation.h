#pragma once

#include <optional>

#include "env/env_entry.h"

namespace env {

// True when `entry` names an instance, carries a major version of the form
// ProE/Creo + number ("Creo2.0", "creo10.0") and its program, version folder,
// start directory, icon and plug-in folder all exist. The checks run in that
// order; with Messages::Shown the first failing one tells the user (one
// message box with an OK button) before false is returned.
enum class Messages { Quiet, Shown };
bool ValidateEnvironment(const EnvEntry& entry, Messages messages);

// The field whose check fails first in the order above, or nothing when
// `entry` is valid. No message is shown.
enum class EnvField { Name, MajorVersion, Program, VersionFolder, StartFolder, Icon, PluginFolder };
std::optional<EnvField> FirstFailingField(const EnvEntry& entry);

}  // namespace env
