#pragma once

#include "cli/session.h"

// The commands that change the session's environment. Each runs with the
// environment's lock held, after the start-up's recovery and registration
// bootstrap, and never asks: the options decide.
namespace cli {

// install PLUGIN... | --group GROUP [--overwrite]
void InstallPlugins(Session& session);

// upgrade PLUGIN... | --all
void UpgradePlugins(Session& session);

// enable PLUGIN... / disable PLUGIN...
void SetPluginsEnabled(Session& session, bool enabled);

// remove PLUGIN...
void RemovePlugins(Session& session);

}  // namespace cli
