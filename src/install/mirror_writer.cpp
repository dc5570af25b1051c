/*
 * Builds and updates a mirror folder while holding its lock. Open makes the folders, takes the
 * lock, loads the index and clears leftover partial downloads. Keep fetches each record's archive
 * unless the mirror holds it whole, renames it into place, and records it in the index and the
 * chosen catalogue. KeepGroup stores group answers, and Save stamps and writes the index. The
 * index lives in memory between these calls, so none of these changes reaches the index on disk
 * until Save.
 */
#include "install/mirror_writer.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "install/archive_fetch.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/sha256.h"
#include "support/gbk_text.h"

namespace install {
namespace {

namespace files = platform::files;

// Archives are downloaded under their final name plus this suffix, so a file ending in it was
// never renamed into place.
constexpr std::string_view kPartialSuffix = ".part";

std::string ArchiveFolder(std::string_view folder) {
    return support::WithTrailingSeparator(folder) + std::string(catalog::kMirrorArchiveFolder);
}

bool PrepareFolders(std::string_view folder) {
    // The archives folder is made only once the mirror folder itself has been made.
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
    // Example: attachment 42 of type zip gives "42.zip" when the index accepts that name, and
    // otherwise "42.bin".
    return catalog::IsArchiveFileName(typed) ? typed : id + ".bin";
}

}  // namespace

std::vector<CatalogueEntry> CatalogueEntries(const std::vector<Json::Value>& objects) {
    std::vector<CatalogueEntry> entries;
    for (const Json::Value& object : objects)
        entries.push_back({object, catalog::PluginRecord::FromJson(object)});
    return entries;
}

MirrorWriter::MirrorWriter(std::string folder, EnvironmentLock lock, catalog::MirrorIndex index,
                           int bit, std::string creoversion)
    : folder_(std::move(folder)),
      lock_(std::move(lock)),
      index_(std::move(index)),
      bit_(bit),
      creoversion_(std::move(creoversion)) {}

MirrorWriter::Opened MirrorWriter::Open(std::string_view folder, unsigned waitMilliseconds, int bit,
                                        std::string creoversion) {
    // The folders are made before the lock is taken, because the lock file lives inside the
    // folder. The index is loaded and the partial files are cleared only once the lock is held.
    if (!PrepareFolders(folder)) return {nullptr, MirrorOpenFault::FolderUnwritable};
    EnvironmentLock lock =
        LockFile(support::WithTrailingSeparator(folder) + std::string(kMirrorLockFileName),
                 waitMilliseconds);
    if (!lock) return {nullptr, MirrorOpenFault::Busy};
    std::optional<catalog::MirrorIndex> index = catalog::LoadMirrorIndex(folder);
    if (!index) return {nullptr, MirrorOpenFault::IndexDamaged};
    RemovePartialArchives(folder);
    return {
        std::unique_ptr<MirrorWriter>(new MirrorWriter(
            std::string(folder), std::move(lock), std::move(*index), bit, std::move(creoversion))),
        MirrorOpenFault::FolderUnwritable};
}

catalog::MirrorCatalogue& MirrorWriter::Catalogue() {
    return catalog::MirrorCatalogueFor(index_, bit_, creoversion_);
}

// Whether the mirror already holds the record's archive, whole.
bool MirrorWriter::Holds(const catalog::PluginRecord& record) const {
    const auto archive = index_.archives.find(record.attachment_id);
    if (archive == index_.archives.end()) return false;
    // A record that carries its own digest, and that digest disagrees with the index entry, is not
    // held. Otherwise the file is hashed in full on every call.
    if (!record.plugin_sha256.empty() &&
        !platform::sha256::SameHexDigest(record.plugin_sha256, archive->second.sha256))
        return false;
    const std::optional<std::string> digest =
        platform::sha256::FileHexDigest(catalog::MirrorArchivePath(folder_, archive->second));
    // A missing or unreadable file yields no digest and so counts as not held.
    return digest && *digest == archive->second.sha256;
}

std::optional<MirrorWriter::KeepFailure> MirrorWriter::Keep(const CatalogueEntry& entry,
                                                            ArchiveSource& source,
                                                            InstallReporter& reporter) {
    const catalog::PluginRecord& record = entry.record;
    if (!Holds(record)) {
        const std::string name = ArchiveFileName(record);
        const std::string path = ArchiveFolder(folder_) + "\\" + name;
        const std::string partial = path + std::string(kPartialSuffix);
        // A mirror write cannot be cancelled, so the fetch is given a flag that stays 0.
        const std::atomic<std::int32_t> neverCancelled{0};
        const FetchResult fetched = FetchArchive(record, source, partial, reporter, neverCancelled,
                                                 FetchDurability::Synced);
        if (!fetched.archive) return KeepFailure{fetched.failure, {}};
        if (!files::Rename(partial, path)) {
            files::DeleteFile(partial);
            // When the rename fails, the partial file is deleted and the path is reported with no
            // fetch failure.
            return KeepFailure{std::nullopt, path};
        }
        // The entry replaces any earlier one for this id, using the size and digest worked out
        // during the fetch.
        index_.archives[record.attachment_id] = {name, fetched.archive->size,
                                                 fetched.archive->sha256};
    }
    // The record is kept in the catalogue even when its archive was already held.
    catalog::KeepPluginRecord(index_, Catalogue(), entry.object);
    return std::nullopt;
}

void MirrorWriter::KeepGroup(int groupId, const std::vector<Json::Value>& objects) {
    // This replaces any group already stored under this id.
    Catalogue().groups[groupId] = objects;
}

bool MirrorWriter::Save() {
    // Each index written is newer than the one before, even within a second
    // or after the clock went back: seats refuse an older one.
    const std::int64_t now = platform::clock::UtcSecondsNow();
    // Example: if the last index was made at 1000 and the clock reads 1000 or 990, the new index
    // is made at 1001.
    index_.made = std::max(now, index_.made + 1);
    return catalog::SaveMirrorIndex(folder_, index_);
}

}  // namespace install
