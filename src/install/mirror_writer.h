#pragma once

#include <json/value.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/mirror_index.h"
#include "catalog/plugin_record.h"
#include "install/archive_source.h"
#include "install/environment_lock.h"
#include "install/install_reporter.h"

// Writing a mirror folder (qvxctl mirror): the catalogue's records of the
// plug-ins asked for, their archives fetched from a source and kept under
// archives\, whole groups as the catalogue answered them, and the index
// naming each archive's size and SHA-256. One writer at a time holds the
// folder's own lock; an archive is written under a temporary name, flushed,
// and renamed into place, and the index is replaced crash-safely, so a run
// cut off leaves the mirror as it was before the archive or the index it was
// writing.
namespace install {

inline constexpr std::string_view kMirrorLockFileName = "~qvx-mirror.lock";

// What kept a mirror folder from being opened for writing.
enum class MirrorOpenFault {
    FolderUnwritable,  // the folder or its archives\ cannot be made
    Busy,              // another program writes it (its lock stayed held)
    IndexDamaged,      // its index exists but cannot be read
};

// A record as the catalogue sent it, and as the tool reads it.
struct CatalogueEntry {
    Json::Value object;
    catalog::PluginRecord record;
};
std::vector<CatalogueEntry> CatalogueEntries(const std::vector<Json::Value>& objects);

class MirrorWriter {
  public:
    struct Opened;
    // Opens `folder` for writing (made when missing), waiting up to
    // `waitMilliseconds` for another writer; archives a run cut off left
    // half-written are removed. `bit` and `creoversion` (UTF-8) choose the
    // catalogue of the index the records go into.
    static Opened Open(std::string_view folder, unsigned waitMilliseconds, int bit,
                       std::string creoversion);

    const std::string& Folder() const { return folder_; }

    // Keeps a record with its archive, fetched from `source` unless the
    // mirror holds it whole already; the fetch's failure (told on
    // `reporter`), or the archive's path when it cannot be put in place.
    struct KeepFailure {
        std::optional<FetchFailure> fetch;
        std::string unwritablePath;  // when the fetched archive could not be renamed into place
    };
    std::optional<KeepFailure> Keep(const CatalogueEntry& entry, ArchiveSource& source,
                                    InstallReporter& reporter);

    // Keeps a group installed whole as the catalogue answered it.
    void KeepGroup(int groupId, const std::vector<Json::Value>& objects);

    // Writes the index; false when it could not be written.
    bool Save();

  private:
    MirrorWriter(std::string folder, EnvironmentLock lock, catalog::MirrorIndex index, int bit,
                 std::string creoversion);
    bool Holds(const catalog::PluginRecord& record) const;
    catalog::MirrorCatalogue& Catalogue();

    std::string folder_;
    EnvironmentLock lock_;  // the folder's own lock (kMirrorLockFileName)
    catalog::MirrorIndex index_;
    int bit_;
    std::string creoversion_;
};

struct MirrorWriter::Opened {
    std::unique_ptr<MirrorWriter> writer;  // null when the fault says why
    MirrorOpenFault fault = MirrorOpenFault::FolderUnwritable;
};

}  // namespace install
