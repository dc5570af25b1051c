/*
 * Mirrors the plug-ins named on the command line or in a list file into a folder. It first opens a
 * mirror writer on the folder, then fetches the catalogue's records for the session's bitness and
 * Creo version once. For each wanted plug-in it finds the entry and widens it to the group's
 * members when the group must be installed whole. It then keeps each member's archive through the
 * writer and saves the index. Each plug-in's result is reported on the session, and the signing
 * command is shown when any plug-in succeeded.
 */
#include "cli/mirror_command.h"

#include <algorithm>

#include <optional>
#include <vector>

#include "catalog/catalog_api.h"
#include "catalog/mirror_index.h"
#include "catalog/mirror_trust.h"
#include "cli/console_reporter.h"
#include "cli/installs.h"
#include "cli/list_file.h"
#include "cli/output.h"
#include "install/install_requests.h"
#include "install/mirror_writer.h"
#include "manager/seat_plan.h"
#include "support/text_encoding.h"

namespace cli {
namespace {

constexpr std::string_view kMirroredText = "已镜像";

// The plug-ins named on the command line or in the list file.
std::optional<std::vector<manager::WantedPlugin>> WantedPlugins(Session& session) {
    const Invocation& invocation = session.invocation;
    // Without --list, the operands after the first, which is the mirror folder, are the plug-in
    // names, each with no version asked.
    if (!invocation.list) {
        std::vector<manager::WantedPlugin> wanted;
        for (std::size_t i = 1; i < invocation.operands.size(); ++i)
            wanted.push_back({invocation.operands[i], {}});
        return wanted;
    }
    return ReadWantedList(session, *invocation.list);
}

std::string OpenFaultMessage(install::MirrorOpenFault fault, const std::string& folder) {
    switch (fault) {
        // FolderUnwritable leaves the switch, as any unlisted value would, and gets the general
        // unwritable-folder message.
        case install::MirrorOpenFault::FolderUnwritable:
            break;
        case install::MirrorOpenFault::Busy:
            return "另一个程序正在更新该镜像文件夹，请稍后再试。";
        case install::MirrorOpenFault::IndexDamaged:
            return "镜像索引“" + catalog::MirrorIndexPath(folder) + "”已损坏，无法读取。";
    }
    return "无法写入镜像文件夹“" + folder + "”。";
}

class MirrorRun {
  public:
    MirrorRun(Session& session, install::MirrorWriter& writer)
        : session_(session), writer_(writer) {}

    // Mirrors one plug-in (with its whole group when it is installed so);
    // the index is saved when anything was added.
    void Mirror(const manager::WantedPlugin& wanted,
                const std::vector<install::CatalogueEntry>& entries) {
        const install::CatalogueEntry* entry = Find(entries, wanted.name);
        // A plug-in absent from the catalogue fails with an empty status. So does one asked at
        // another version than the catalogue's: asking for 1.2 when the record says 1.3 fails.
        if (entry == nullptr ||
            (!wanted.version.empty() && wanted.version != entry->record.version_no)) {
            Fail(session_, UnavailableMessage(wanted.name, wanted.version));
            Report(session_, wanted.name, std::string(), false);
            return;
        }
        std::vector<install::CatalogueEntry> members{*entry};
        std::optional<std::vector<Json::Value>> group;
        // For a whole-group plug-in, the single entry is replaced by the group's members, and a
        // failed group request reports the plug-in as failed without saving.
        if (install::MustInstallWholeGroup(entry->record)) {
            WriteError(install::WholeGroupNotice(entry->record));
            group.emplace();
            if (!catalog::CatalogApi::GroupObjects(session_.catalogue, entry->record.qun_id,
                                                   session_.environment.bit,
                                                   session_.environment.vb, *group)) {
                Report(session_, wanted.name, std::string(), false);
                return;
            }
            members = install::CatalogueEntries(*group);
        }
        bool complete = true;
        // Keep is evaluated before the &&, so every member is attempted even after one fails, and
        // complete ends false if any failed.
        for (const install::CatalogueEntry& member : members) complete = Keep(member) && complete;
        // The group's objects reach the writer only when every member's archive was kept.
        if (group && complete) writer_.KeepGroup(entry->record.qun_id, *group);
        // Save runs even after a member failed, so the archives already kept are recorded; a
        // failed save turns the plug-in into a failure.
        if (!writer_.Save()) {
            Fail(session_,
                 "无法写入镜像索引“" + catalog::MirrorIndexPath(writer_.Folder()) + "”。");
            complete = false;
        }
        Report(session_, wanted.name, complete ? std::string(kMirroredText) : std::string(),
               complete);
    }

  private:
    // Returns a pointer into `entries` for the first record NamesPlugin matches, so the vector
    // must outlive its use.
    static const install::CatalogueEntry* Find(const std::vector<install::CatalogueEntry>& entries,
                                               std::string_view name) {
        for (const install::CatalogueEntry& entry : entries)
            if (NamesPlugin(entry.record, name)) return &entry;
        return nullptr;
    }

    // The record kept with its archive; false (the user told why) when the
    // archive could not be.
    bool Keep(const install::CatalogueEntry& entry) {
        // The reporter carries the member's own plug-in name, so in a group each member's progress
        // and messages appear under that member's name.
        ConsoleReporter reporter(session_, entry.record.plugin_name);
        const auto failure = writer_.Keep(entry, *session_.archives, reporter);
        if (!failure) return true;
        // A failure may carry a fetch message, an unwritable path, or both, and each that is
        // present is told.
        if (failure->fetch && !failure->fetch->message.empty())
            reporter.ShowMessage(failure->fetch->message);
        if (!failure->unwritablePath.empty())
            Fail(session_, "无法写入镜像文件夹中的文件“" + failure->unwritablePath + "”。");
        return false;
    }

    Session& session_;
    install::MirrorWriter& writer_;
};

// The index changed: seats that check signatures use it once it is signed
// again. Said on standard error, beside the rows scripts read.
void TellHowToSign(std::string_view folder) {
    WriteError("签名镜像索引：" + catalog::SignCommand(folder));
}

}  // namespace

void MirrorPlugins(Session& session) {
    const std::string folder = session.invocation.operands[0];
    const std::optional<std::vector<manager::WantedPlugin>> wanted = WantedPlugins(session);
    if (!wanted) return;
    // The wait is given to Open in milliseconds: a wait of 30 seconds becomes 30000.
    const int waitSeconds = session.invocation.waitSeconds.value_or(kDefaultWaitSeconds);
    std::string creoversion = session.environment.vb;
    // The Creo version is converted to UTF-8 in a copy, leaving the session's environment
    // unchanged.
    support::AnsiToUtf8(creoversion);
    const install::MirrorWriter::Opened opened =
        install::MirrorWriter::Open(folder, static_cast<unsigned>(waitSeconds) * 1000u,
                                    session.environment.bit, std::move(creoversion));
    // When no writer was opened, the command ends before any catalogue request, with a message
    // chosen by the fault.
    if (!opened.writer) {
        Fail(session, OpenFaultMessage(opened.fault, folder));
        return;
    }
    std::vector<Json::Value> objects;
    // One search fetches all records, which are shared by every wanted plug-in; a failed request
    // only marks the command failed.
    if (!catalog::CatalogApi::SearchObjects(session.catalogue, session.environment.bit,
                                            session.environment.vb, objects)) {
        session.failed = true;
        return;
    }
    const std::vector<install::CatalogueEntry> entries = install::CatalogueEntries(objects);
    MirrorRun run(session, *opened.writer);
    for (const manager::WantedPlugin& plugin : *wanted) run.Mirror(plugin, entries);
    // A successful outcome means the index was saved for that plug-in, so the signing hint
    // follows; when all plug-ins fail, no hint is shown.
    if (std::any_of(session.outcomes.begin(), session.outcomes.end(),
                    [](const PluginOutcome& outcome) { return outcome.ok; }))
        TellHowToSign(folder);
}

}  // namespace cli
