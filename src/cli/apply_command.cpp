#include "cli/apply_command.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <set>

#include "cli/downloads_ahead.h"
#include "cli/installs.h"
#include "cli/output.h"
#include "install/install_requests.h"
#include "manager/seat_plan.h"
#include "registration/config_pro.h"

namespace cli {
namespace {

using manager::SeatAction;
using manager::SeatStep;

void WritePlan(const std::vector<SeatStep>& plan, bool json) {
    if (!json) {
        for (const SeatStep& step : plan)
            WriteRow({step.name, std::string(manager::SeatActionText(step.action)), step.installed,
                      step.wanted});
        return;
    }
    Json::Value steps(Json::arrayValue);
    for (const SeatStep& step : plan) {
        Json::Value object(Json::objectValue);
        object["plugin"] = JsonText(step.name);
        object["action"] = JsonText(manager::SeatActionText(step.action));
        object["installed"] = JsonText(step.installed);
        object["wanted"] = JsonText(step.wanted);
        steps.append(object);
    }
    Json::Value document(Json::objectValue);
    document["plan"] = steps;
    WriteJson(document);
}

// The plug-ins the plan installs on their own (not with a whole group), one
// slot per step: their downloads run ahead.
std::vector<std::optional<catalog::PluginRecord>> SingleInstalls(
    const std::vector<SeatStep>& plan) {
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
            Report(session, step.name, std::string(manager::SeatActionText(step.action)), true);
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

void ApplyList(Session& session) {
    const std::string& path = session.invocation.operands[0];
    const std::optional<std::vector<std::string>> lines = manager::ReadListFileLines(path);
    if (!lines) {
        Fail(session, "无法读取文件“" + path + "”。");
        return;
    }
    const std::vector<manager::WantedPlugin> wanted = manager::ReadWantedPlugins(*lines);
    if (!registration::CheckRegistrationSetup(session.environment.spath)) return;
    const std::optional<manager::ManagerList> list = ReadList(session);
    if (!list) return;
    const std::optional<catalog::PluginRecordList> catalogue = CatalogueRecords(session);
    if (!catalogue) return;
    const std::vector<SeatStep> plan = manager::PlanSeat(wanted, list->entries, list->records,
                                                         *catalogue, session.invocation.prune);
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
        const InstallRun single = [&](install::InstallReporter& reporter) {
            install::StagedInstall* staged = downloads.Take(i, reporter);
            if (staged != nullptr) return staged->Finish();
            static const std::atomic<std::int32_t> neverCancelled{0};
            return install::InstallWorker(plan[i].record, session.environment, reporter,
                                          *session.archives, neverCancelled);
        };
        RunStep(session, plan[i], groupsDone, single);
        downloads.Done(i);
    }
}

}  // namespace cli
