#include "cli/run.h"

#include <algorithm>
#include <optional>

#include "app/bootstrap_registration.h"
#include "app/startup.h"
#include "catalog/catalogue_mirror.h"
#include "cli/apply_command.h"
#include "cli/change_commands.h"
#include "cli/history_command.h"
#include "cli/mirror_command.h"
#include "cli/output.h"
#include "cli/query_commands.h"
#include "cli/session.h"
#include "env/env_store.h"
#include "env/env_validation.h"
#include "install/catalogue_downloads.h"
#include "install/environment_lock.h"
#include "install/mirror_archives.h"
#include "install/startup_recovery.h"
#include "support/creo_process.h"
#include "support/message_box.h"

namespace cli {
namespace {

// The system's messages go to standard error, each a failure; a question is
// never put: it is answered No, and told.
class MessagesToStandardError {
  public:
    explicit MessagesToStandardError(Session& session)
        : previous_(support::SetMessageBoxHandler(
              [&session](const std::string& text, support::MessageKind kind) {
                  Fail(session, text);
                  return kind == support::MessageKind::Question ? support::MessageAnswer::No
                                                                : support::MessageAnswer::Ok;
              })) {}
    ~MessagesToStandardError() { support::SetMessageBoxHandler(std::move(previous_)); }
    MessagesToStandardError(const MessagesToStandardError&) = delete;
    MessagesToStandardError& operator=(const MessagesToStandardError&) = delete;

  private:
    support::MessageBoxHandler previous_;
};

// The environment the command works on: the one --env names, else the
// current one; nothing (the user told why) when it is missing or invalid.
std::optional<env::EnvEntry> ChosenEnvironment(const Invocation& invocation) {
    std::optional<env::EnvEntry> entry =
        invocation.env ? env::LoadEnvironmentNamed(*invocation.env) : env::LoadCurrentEnvironment();
    if (!entry) {
        WriteError("没有名为“" + *invocation.env + "”的环境");
        return std::nullopt;
    }
    if (!env::ValidateEnvironment(*entry, true)) return std::nullopt;
    return entry;
}

// How long a change waits for another run's lock unless --wait says.
constexpr int kDefaultWaitSeconds = 30;

// Whether the command changes the environment (apply's dry run does not).
bool IsChangeCommand(const Invocation& invocation) {
    const std::string& command = invocation.command;
    return command == "install" || command == "upgrade" || command == "enable" ||
           command == "disable" || command == "remove" ||
           (command == "apply" && !invocation.dryRun);
}

void RunChangeCommand(Session& session) {
    const std::string& command = session.invocation.command;
    if (command == "install") InstallPlugins(session);
    if (command == "upgrade") UpgradePlugins(session);
    if (command == "enable") SetPluginsEnabled(session, true);
    if (command == "disable") SetPluginsEnabled(session, false);
    if (command == "remove") RemovePlugins(session);
    if (command == "apply") ApplyList(session);
}

// What the change did to each plug-in: "plug-in<TAB>status" lines, or the
// JSON document {"ok": ..., "results": [{"plugin", "status", "ok"}],
// "failures": [{"code", "message"}]}; a failed result has its "code" and
// "message" too.
std::size_t Changes(const Session& session) {
    return std::count_if(session.outcomes.begin(), session.outcomes.end(),
                         [](const PluginOutcome& outcome) { return outcome.changed; });
}

// "qvx: 2 changed, 1 failed" (ASCII, for scripts).
std::string Comment(const Session& session) {
    std::size_t failures = std::count_if(session.outcomes.begin(), session.outcomes.end(),
                                         [](const PluginOutcome& outcome) { return !outcome.ok; });
    if (failures == 0 && session.failed) failures = 1;  // a failure of the whole command
    return "qvx: " + std::to_string(Changes(session)) + " changed, " + std::to_string(failures) +
           " failed";
}

void WriteOutcomes(const Session& session) {
    const bool changed = Changes(session) > 0;
    const std::string comment = Comment(session);
    if (!session.invocation.json) {
        for (const PluginOutcome& outcome : session.outcomes)
            WriteRow({outcome.plugin, outcome.status});
        // Salt's stateful commands read their last line.
        if (session.invocation.stateful)
            WriteLine(std::string("changed=") + (changed ? "yes" : "no") + " comment='" + comment +
                      "'");
        return;
    }
    Json::Value results(Json::arrayValue);
    for (const PluginOutcome& outcome : session.outcomes) {
        Json::Value object(Json::objectValue);
        object["plugin"] = JsonText(outcome.plugin);
        object["status"] = JsonText(outcome.status);
        object["ok"] = outcome.ok;
        object["changed"] = outcome.changed;
        if (!outcome.ok) {
            object["code"] = outcome.code;
            object["message"] = JsonText(outcome.message);
        }
        results.append(object);
    }
    Json::Value failures(Json::arrayValue);
    for (const Failure& failure : session.failures) {
        Json::Value object(Json::objectValue);
        object["code"] = failure.code;
        object["message"] = JsonText(failure.message);
        failures.append(object);
    }
    Json::Value document(Json::objectValue);
    document["ok"] = !session.failed;
    document["changed"] = changed;
    document["comment"] = comment;
    document["results"] = results;
    document["failures"] = failures;
    WriteJson(document);
}

// A change runs as the windows' start-up prepares them (Creo was found not
// running before): with the environment's lock held, after the recovery of what a run
// cut off and with Creo made to load the tool's registration file.
ExitStatus RunChange(Session& session) {
    const int waitSeconds = session.invocation.waitSeconds.value_or(kDefaultWaitSeconds);
    install::LockRefusal refusal;
    const install::EnvironmentLock lock = install::LockEnvironment(
        session.environment, static_cast<unsigned>(waitSeconds) * 1000u, &refusal);
    if (!lock) {
        Fail(session, install::EnvironmentBusyMessage(refusal), install::LockRefusalCode(refusal));
        WriteOutcomes(session);
        return session.Status();
    }
    const std::string unsettled =
        install::UnsettledChangesMessage(install::RecoverInterruptedWork(session.environment));
    if (!unsettled.empty()) Fail(session, unsettled, "earlier-unsettled");
    app::BootstrapRegistration(session.environment.spath);
    RunChangeCommand(session);
    WriteOutcomes(session);
    return session.Status();
}

// The catalogue and its downloads, or the mirror of --mirror for both; false
// (the user told) when the mirror cannot be read.
bool ChooseSources(Session& session) {
    const std::optional<std::string>& folder = session.invocation.mirror;
    if (!folder) {
        session.archives = std::make_shared<install::CatalogueDownloads>();
        return true;
    }
    std::optional<catalog::ActiveMirror> loaded = catalog::LoadMirror(*folder);
    if (!loaded) {
        WriteError(catalog::UnusableMirrorMessage(*folder));
        return false;
    }
    const auto mirror = std::make_shared<const catalog::ActiveMirror>(std::move(*loaded));
    session.catalogue = catalog::Catalogue(mirror);
    session.archives = std::make_shared<install::MirrorArchives>(mirror);
    return true;
}

int Code(ExitStatus status) { return static_cast<int>(status); }

// The exit code of a command that could not run: check's own, or Failed.
int CannotRun(const Invocation& invocation) {
    return invocation.command == "check" ? kCheckFailedExitCode : Code(ExitStatus::Failed);
}

}  // namespace

int Run(const std::vector<std::string>& arguments) {
    const ParsedArguments parsed = ParseArguments(arguments);
    if (!parsed.invocation) {
        WriteError(parsed.problem);
        WriteError(UsageText());
        return Code(ExitStatus::Usage);
    }
    if (parsed.invocation->logFile && !CopyOutputTo(*parsed.invocation->logFile))
        return CannotRun(*parsed.invocation);
    if (IsChangeCommand(*parsed.invocation) && support::IsCreoRunning()) {
        WriteError(app::kCloseCreoMessage);
        return parsed.invocation->busyExit.value_or(Code(ExitStatus::CreoRunning));
    }
    Session session;
    session.invocation = *parsed.invocation;
    MessagesToStandardError messages(session);
    if (!ChooseSources(session)) return CannotRun(session.invocation);
    if (session.invocation.command == "envs") {
        ListEnvironments(session);
        return Code(session.Status());
    }
    if (session.invocation.command == "history") {  // --env chooses whose changes
        ShowHistory(session);
        return Code(session.Status());
    }
    const std::optional<env::EnvEntry> environment = ChosenEnvironment(session.invocation);
    if (!environment) return CannotRun(session.invocation);
    session.environment = *environment;
    if (IsChangeCommand(session.invocation)) return Code(RunChange(session));
    if (session.invocation.command == "check") return CheckList(session);
    if (session.invocation.command == "search") SearchCatalogue(session);
    if (session.invocation.command == "apply") ApplyList(session);  // the dry run
    if (session.invocation.command == "list") ListRegistered(session);
    if (session.invocation.command == "mirror") {
        MirrorPlugins(session);
        WriteOutcomes(session);
    }
    return Code(session.Status());
}

}  // namespace cli
