/*
 * Carries out the apply and check commands from a list file. PlanOfList reads the wanted list,
 * checks the registration setup, reads the seat's list and the catalogue records, and asks
 * manager::PlanSeat for one step per plug-in. CheckList only judges that plan. ApplyList prints it
 * with --dry-run, or runs it. While running, downloads for single installs start ahead through
 * DownloadsAhead, and the steps themselves run one at a time in plan order. Each step takes its
 * own staged download by index and then releases its slot with Done.
 */
#include "cli/apply_command.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <set>

#include "cli/downloads_ahead.h"
#include "cli/installs.h"
#include "cli/list_file.h"
#include "cli/output.h"
#include "install/install_requests.h"
#include "manager/seat_plan.h"
#include "registration/config_pro.h"

namespace cli {
namespace {

using manager::SeatAction;
using manager::SeatStep;

// Without --json, a table with a header row and one row per step. With --json, a document {"plan":
// [...]} in which each step carries both the action's code and its text.
void WritePlan(const std::vector<SeatStep>& plan, bool json) {
    if (!json) {
        WriteRow({"插件", "操作", "当前版本", "目标版本"});
        for (const SeatStep& step : plan)
            WriteRow({step.name, std::string(manager::SeatActionText(step.action)), step.installed,
                      step.wanted});
        return;
    }
    Json::Value steps(Json::arrayValue);
    for (const SeatStep& step : plan) {
        Json::Value object(Json::objectValue);
        object["plugin"] = JsonText(step.name);
        object["action"] = std::string(manager::SeatActionCode(step.action));
        object["action_text"] = JsonText(manager::SeatActionText(step.action));
        object["installed"] = JsonText(step.installed);
        object["wanted"] = JsonText(step.wanted);
        steps.append(object);
    }
    Json::Value document(Json::objectValue);
    document["plan"] = steps;
    WriteJson(document);
}

// The plan that brings the seat to the list file named on the command line;
// nothing when it cannot be made (the user told why).
std::optional<std::vector<SeatStep>> PlanOfList(Session& session) {
    const std::optional<std::vector<manager::WantedPlugin>> wanted =
        ReadWantedList(session, session.invocation.operands[0]);
    if (!wanted) return std::nullopt;
    if (!registration::CheckRegistrationSetup(session.environment.spath)) return std::nullopt;
    const std::optional<manager::ManagerList> list = ReadList(session);
    if (!list) return std::nullopt;
    const std::optional<catalog::PluginRecordList> catalogue = CatalogueRecords(session);
    if (!catalogue) return std::nullopt;
    return manager::PlanSeat(*wanted, list->entries, list->records, *catalogue,
                             session.invocation.prune);
}

// The plug-ins the plan installs on their own (not with a whole group), one
// slot per step: their downloads run ahead.
std::vector<std::optional<catalog::PluginRecord>> SingleInstalls(
    const std::vector<SeatStep>& plan) {
    // One slot per plan step, so downloads are matched to steps by index; Keep, Remove,
    // Unavailable and whole-group installs leave their slot empty.
    std::vector<std::optional<catalog::PluginRecord>> installs(plan.size());
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const SeatStep& step = plan[i];
        const bool installing =
            step.action == SeatAction::Install || step.action == SeatAction::Upgrade;
        if (installing && !install::MustInstallWholeGroup(step.record)) installs[i] = step.record;
    }
    return installs;
}

void RunStep(Session& session, const SeatStep& step, std::set<int>& groupsDone,
             const InstallRun& single) {
    switch (step.action) {
        case SeatAction::Install:
            InstallOne(session, step.record, false, groupsDone, single);
            break;
        case SeatAction::Upgrade:
            InstallOne(session, step.record, true, groupsDone, single);
            break;
        case SeatAction::Keep:
            ReportUnchanged(session, step.name, std::string(manager::SeatActionText(step.action)));
            break;
        case SeatAction::Remove:
            RemoveOne(session, step.name, step.record);
            break;
        case SeatAction::Unavailable:
            Report(session, step.name, std::string(), false);
            break;
    }
}

}  // namespace

int CheckList(Session& session) {
    const std::optional<std::vector<SeatStep>> plan = PlanOfList(session);
    // A plan that could not be made, or any failure recorded on the session while planning, counts
    // as a check that could not run.
    if (!plan || session.failed) return kCheckFailedExitCode;
    // Compliant only when every step is Keep; an empty plan is compliant too, since all_of is true
    // on an empty range.
    const bool compliant = std::all_of(plan->begin(), plan->end(), [](const SeatStep& step) {
        return step.action == SeatAction::Keep;
    });
    const std::string comment = "qvx: " + std::to_string(plan->size()) + " plug-ins as listed";
    if (session.invocation.json) {
        Json::Value document(Json::objectValue);
        document["compliant"] = compliant;
        // check changes nothing, so changed is always false.
        document["changed"] = false;
        document["comment"] = compliant ? comment : "qvx: the seat differs from the list";
        WriteJson(document);
    } else if (compliant) {
        WriteLine(comment);
    }
    // A differing seat exits with --drift-exit when given, else kDriftExitCode.
    return compliant ? 0 : session.invocation.driftExit.value_or(kDriftExitCode);
}

void ApplyList(Session& session) {
    const std::optional<std::vector<SeatStep>> planned = PlanOfList(session);
    if (!planned) return;
    const std::vector<SeatStep>& plan = *planned;
    // Unavailable steps are reported as failures before the dry-run branch, so a dry run reports
    // them too; the remaining steps still go ahead.
    for (const SeatStep& step : plan)
        if (step.action == SeatAction::Unavailable)
            Fail(session, UnavailableMessage(step.name, step.wanted), "unavailable");
    if (session.invocation.dryRun) {
        WritePlan(plan, session.invocation.json);
        return;
    }
    // The downloads overlap; unpacking and registration run in the plan's
    // order, one at a time, here.
    DownloadsAhead downloads(session.environment, *session.archives, SingleInstalls(plan));
    std::set<int> groupsDone;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        // Install run for step i: finishes the download staged ahead for it, or, when none is
        // staged, installs directly through InstallWorker with a cancel flag that stays zero.
        const InstallRun single = [&](install::InstallReporter& reporter) {
            install::StagedInstall* staged = downloads.Take(i, reporter);
            if (staged != nullptr) return staged->Finish();
            static const std::atomic<std::int32_t> neverCancelled{0};
            return install::InstallWorker(plan[i].record, session.environment, reporter,
                                          *session.archives, neverCancelled);
        };
        RunStep(session, plan[i], groupsDone, single);
        // Called after every step, whether or not the step had a download slot.
        downloads.Done(i);
    }
}

}  // namespace cli
