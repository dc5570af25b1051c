#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "catalog/plugin_record.h"
#include "cli/session.h"
#include "install/group_install.h"
#include "install/install_reporter.h"
#include "install/install_worker.h"
#include "manager/list.h"

// The installs of the change commands: one plug-in by the install worker, or
// a whole group as the windows install it, one after another.
namespace cli {

// An install of one record that reports to the reporter it is given: the
// install worker unless a caller runs its installs otherwise.
using InstallRun = std::function<install::InstallOutcome(install::InstallReporter&)>;

// Installs one record into the session's environment (by `run` when given,
// else by the install worker), reporting on standard error; true when it was
// installed. Its outcome is noted.
bool InstallRecord(Session& session, const catalog::PluginRecord& record,
                   const InstallRun& run = {});

// Installs the record's whole group (saying so); a registered plug-in of it
// is installed again only with `overwrite`, otherwise left as it is.
install::GroupInstallOutcome InstallRecordGroup(Session& session,
                                                const catalog::PluginRecord& record,
                                                bool overwrite);

// The catalogue's records for the session's environment (all of a search
// without keyword); nothing after a failed request (told).
std::optional<catalog::PluginRecordList> CatalogueRecords(Session& session);

// Whether the record is of the plug-in named by its `plugin_name` (any
// letter case) or its catalogue id.
bool NamesPlugin(const catalog::PluginRecord& record, std::string_view nameOrId);

// The record of the plug-in so named; nothing when the catalogue has none.
std::optional<catalog::PluginRecord> FindPlugin(const catalog::PluginRecordList& records,
                                                std::string_view nameOrId);

// "没有检索到插件“<name>”。", or with the version asked for:
// "没有检索到插件“<name>”的版本<version>。"
std::string UnavailableMessage(std::string_view name, std::string_view version = {});

// "插件“<name>”没有注册。"
std::string NotRegisteredMessage(std::string_view name);

// The manager's list of the session's environment; nothing when its start
// folder fails the setup test (told). Failed catalogue requests are told.
std::optional<manager::ManagerList> ReadList(Session& session);

// The row of a registered plug-in by its block name (any letter case).
std::optional<std::size_t> FindRow(const manager::ManagerList& list, std::string_view name);

// A single plug-in's install or upgrade as the windows decide it: a plug-in
// of a group that must be installed whole installs the group (once per run,
// `groupsDone` holding the groups installed), a registered one is installed
// again only with `overwrite` (otherwise told, a failure). A single
// plug-in's install is `single` when given.
void InstallOne(Session& session, const catalog::PluginRecord& record, bool overwrite,
                std::set<int>& groupsDone, const InstallRun& single = {});

// Deletes a registered plug-in as the manager does (its block, its folder
// from `record`); its outcome is noted.
void RemoveOne(Session& session, const std::string& name, const catalog::PluginRecord& record);

}  // namespace cli
