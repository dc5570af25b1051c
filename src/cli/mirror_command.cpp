#include "cli/mirror_command.h"

#include <optional>
#include <vector>

#include "catalog/catalog_api.h"
#include "catalog/mirror_index.h"
#include "cli/console_reporter.h"
#include "cli/installs.h"
#include "cli/output.h"
#include "install/environment_lock.h"
#include "install/install_requests.h"
#include "install/install_worker.h"
#include "manager/seat_plan.h"
#include "platform/files.h"
#include "platform/sha256.h"
#include "support/gbk_text.h"
#include "support/text_encoding.h"

namespace cli {
namespace {

namespace files = platform::files;

constexpr std::string_view kMirroredText = "已镜像";
constexpr std::string_view kPartialSuffix = ".part";
constexpr const char* kMirrorBusyMessage = "另一个程序正在更新该镜像文件夹，请稍后再试。";
constexpr int kDefaultWaitSeconds = 30;

// A record as the catalogue sent it, and as the tool reads it.
struct CatalogueEntry {
    Json::Value object;
    catalog::PluginRecord record;
};

std::vector<CatalogueEntry> Entries(const std::vector<Json::Value>& objects) {
    std::vector<CatalogueEntry> entries;
    for (const Json::Value& object : objects)
        entries.push_back({object, catalog::PluginRecord::FromJson(object)});
    return entries;
}

// The plug-ins named on the command line or in the list file.
std::optional<std::vector<manager::WantedPlugin>> WantedPlugins(Session& session) {
    const Invocation& invocation = session.invocation;
    if (!invocation.list) {
        std::vector<manager::WantedPlugin> wanted;
        for (std::size_t i = 1; i < invocation.operands.size(); ++i)
            wanted.push_back({invocation.operands[i], {}});
        return wanted;
    }
    const std::optional<std::vector<std::string>> lines =
        manager::ReadListFileLines(*invocation.list);
    if (!lines) {
        Fail(session, "无法读取文件“" + *invocation.list + "”。");
        return std::nullopt;
    }
    return manager::ReadWantedPlugins(*lines);
}

std::string ArchiveFolder(std::string_view folder) {
    return support::WithTrailingSeparator(folder) + std::string(catalog::kMirrorArchiveFolder);
}

bool PrepareFolders(std::string_view folder) {
    return files::CreateDirectory(folder) && files::CreateDirectory(ArchiveFolder(folder));
}

// Archives a run cut off left unfinished (the mirror's lock is held, so no
// other run is writing them).
void RemovePartialArchives(std::string_view folder) {
    const std::string archives = ArchiveFolder(folder);
    const auto entries = files::ListDirectory(archives);
    if (!entries) return;
    for (const files::DirectoryEntry& entry : *entries)
        if (entry.name.ends_with(kPartialSuffix) && !entry.attributes.directory)
            files::DeleteFile(archives + "\\" + entry.name);
}

// The archive's name in the mirror: the attachment id and its type, when
// that makes a name the index takes.
std::string ArchiveFileName(const catalog::PluginRecord& record) {
    const std::string id = std::to_string(record.attachment_id);
    const std::string typed = id + "." + record.attachment_type;
    return catalog::IsArchiveFileName(typed) ? typed : id + ".bin";
}

// Whether the mirror already holds the record's archive, whole.
bool HoldsArchive(std::string_view folder, const catalog::MirrorIndex& index,
                  const catalog::PluginRecord& record) {
    const auto archive = index.archives.find(record.attachment_id);
    if (archive == index.archives.end()) return false;
    if (!record.plugin_sha256.empty() &&
        !platform::sha256::SameHexDigest(record.plugin_sha256, archive->second.sha256))
        return false;
    const std::optional<std::string> digest =
        platform::sha256::FileHexDigest(catalog::MirrorArchivePath(folder, archive->second));
    return digest && *digest == archive->second.sha256;
}

class MirrorRun {
  public:
    MirrorRun(Session& session, std::string folder, catalog::MirrorIndex index)
        : session_(session), folder_(std::move(folder)), index_(std::move(index)) {}

    // Mirrors one plug-in (with its whole group when it is installed so);
    // the index is saved when anything was added.
    void Mirror(const manager::WantedPlugin& wanted, const std::vector<CatalogueEntry>& entries) {
        const CatalogueEntry* entry = Find(entries, wanted.name);
        if (entry == nullptr ||
            (!wanted.version.empty() && wanted.version != entry->record.version_no)) {
            Fail(session_, UnavailableMessage(wanted.name, wanted.version));
            Report(session_, wanted.name, std::string(), false);
            return;
        }
        std::vector<CatalogueEntry> members{*entry};
        std::optional<std::vector<Json::Value>> group;
        if (install::MustInstallWholeGroup(entry->record)) {
            WriteError(install::WholeGroupNotice(entry->record));
            group.emplace();
            if (!catalog::CatalogApi::GroupObjects(entry->record.qun_id, session_.environment.bit,
                                                   session_.environment.vb, *group)) {
                Report(session_, wanted.name, std::string(), false);
                return;
            }
            members = Entries(*group);
        }
        bool complete = true;
        for (const CatalogueEntry& member : members) complete = Keep(member) && complete;
        if (group && complete) Catalogue().groups[entry->record.qun_id] = *group;
        if (!catalog::SaveMirrorIndex(folder_, index_)) {
            Fail(session_, "无法写入镜像索引“" + catalog::MirrorIndexPath(folder_) + "”。");
            complete = false;
        }
        Report(session_, wanted.name, complete ? std::string(kMirroredText) : std::string(),
               complete);
    }

  private:
    catalog::MirrorCatalogue& Catalogue() {
        std::string creoversion = session_.environment.vb;
        support::AnsiToUtf8(creoversion);
        return catalog::MirrorCatalogueFor(index_, session_.environment.bit, creoversion);
    }

    static const CatalogueEntry* Find(const std::vector<CatalogueEntry>& entries,
                                      std::string_view name) {
        for (const CatalogueEntry& entry : entries)
            if (NamesPlugin(entry.record, name)) return &entry;
        return nullptr;
    }

    // The record kept with its archive: downloaded unless the mirror holds
    // it whole already.
    bool Keep(const CatalogueEntry& entry) {
        const catalog::PluginRecord& record = entry.record;
        if (!HoldsArchive(folder_, index_, record)) {
            const std::string name = ArchiveFileName(record);
            const std::string path = ArchiveFolder(folder_) + "\\" + name;
            const std::string partial = path + std::string(kPartialSuffix);
            ConsoleReporter reporter(session_, record.plugin_name);
            const std::optional<install::DownloadedArchive> archive =
                install::DownloadArchive(record, partial, reporter);
            if (!archive) return false;
            if (!files::Rename(partial, path)) {
                files::DeleteFile(partial);
                Fail(session_, "无法写入镜像文件夹中的文件“" + path + "”。");
                return false;
            }
            index_.archives[record.attachment_id] = {name, archive->size, archive->sha256};
        }
        catalog::KeepPluginRecord(index_, Catalogue(), entry.object);
        return true;
    }

    Session& session_;
    const std::string folder_;
    catalog::MirrorIndex index_;
};

}  // namespace

void MirrorPlugins(Session& session) {
    const std::string folder = session.invocation.operands[0];
    const std::optional<std::vector<manager::WantedPlugin>> wanted = WantedPlugins(session);
    if (!wanted) return;
    if (!PrepareFolders(folder)) {
        Fail(session, "无法写入镜像文件夹“" + folder + "”。");
        return;
    }
    const int waitSeconds = session.invocation.waitSeconds.value_or(kDefaultWaitSeconds);
    const install::EnvironmentLock lock =
        install::LockEnvironment(folder, static_cast<unsigned>(waitSeconds) * 1000u);
    if (!lock) {
        Fail(session, kMirrorBusyMessage);
        return;
    }
    std::optional<catalog::MirrorIndex> index = catalog::LoadMirrorIndex(folder);
    if (!index) {
        Fail(session, "镜像索引“" + catalog::MirrorIndexPath(folder) + "”已损坏，无法读取。");
        return;
    }
    RemovePartialArchives(folder);
    std::vector<Json::Value> objects;
    if (!catalog::CatalogApi::SearchObjects(session.environment.bit, session.environment.vb,
                                            objects)) {
        session.failed = true;
        return;
    }
    const std::vector<CatalogueEntry> entries = Entries(objects);
    MirrorRun run(session, folder, std::move(*index));
    for (const manager::WantedPlugin& plugin : *wanted) run.Mirror(plugin, entries);
}

}  // namespace cli
