#include "cli/run.h"

#include <optional>

#include "app/bootstrap_registration.h"
#include "app/startup.h"
#include "cli/commands.h"
#include "cli/outcomes.h"
#include "cli/output.h"
#include "cli/session.h"
#include "env/env_store.h"
#include "env/env_validation.h"
#include "install/environment_lock.h"
#include "install/seat_sources.h"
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
    if (!env::ValidateEnvironment(*entry, env::Messages::Shown)) return std::nullopt;
    return entry;
}

// A change runs as the windows' start-up prepares them (Creo was found not
// running before): with the environment's lock held, after the recovery of
// what a run cut off and with Creo made to load the tool's registration file.
int RunChange(Session& session, const Command& command) {
    const int waitSeconds = session.invocation.waitSeconds.value_or(kDefaultWaitSeconds);
    install::LockRefusal refusal;
    const install::EnvironmentLock lock = install::LockEnvironment(
        session.environment, static_cast<unsigned>(waitSeconds) * 1000u, &refusal);
    if (!lock) {
        Fail(session, install::EnvironmentBusyMessage(refusal), install::LockRefusalCode(refusal));
        WriteOutcomes(session);
        return static_cast<int>(session.Status());
    }
    const std::string unsettled =
        install::UnsettledChangesMessage(install::RecoverInterruptedWork(session.environment));
    if (!unsettled.empty()) Fail(session, unsettled, "earlier-unsettled");
    app::BootstrapRegistration(session.environment.spath);
    return command.run(session);
}

// The catalogue and its downloads, or the mirror of --mirror for both; false
// (the user told) when the mirror cannot be used.
bool ChooseSources(Session& session) {
    const Invocation& invocation = session.invocation;
    if (!invocation.mirror) {
        const install::Sources sources = install::CatalogueSources();
        session.catalogue = sources.catalogue;
        session.archives = sources.archives;
        return true;
    }
    install::SourcesOpening opening = install::MirrorSources(
        *invocation.mirror, invocation.mirrorKeys, session.environment.spath);
    if (!opening.sources) {
        WriteError(opening.message);
        return false;
    }
    session.catalogue = opening.sources->catalogue;
    session.archives = opening.sources->archives;
    return true;
}

}  // namespace

int Run(const std::vector<std::string>& arguments) {
    const ParsedArguments parsed = ParseArguments(arguments);
    if (!parsed.invocation) {
        WriteError(parsed.problem);
        WriteError(UsageText());
        return static_cast<int>(ExitStatus::Usage);
    }
    const Invocation& invocation = *parsed.invocation;
    const Command& command = *FindCommand(invocation.command);
    if (invocation.logFile && !CopyOutputTo(*invocation.logFile)) return command.cannotRunExit;
    const bool changes = ChangesEnvironment(command, invocation);
    if (changes && support::IsCreoRunning()) {
        WriteError(app::kCloseCreoMessage);
        return invocation.busyExit.value_or(static_cast<int>(ExitStatus::CreoRunning));
    }
    Session session;
    session.invocation = invocation;
    MessagesToStandardError messages(session);
    if (command.works == Works::OnEnvironment) {
        const std::optional<env::EnvEntry> environment = ChosenEnvironment(invocation);
        if (!environment) return command.cannotRunExit;
        session.environment = *environment;
    }
    if (!ChooseSources(session)) return command.cannotRunExit;
    return changes ? RunChange(session, command) : command.run(session);
}

}  // namespace cli
