#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "catalog/plugin_record.h"
#include "install/archive_source.h"
#include "install/install_reporter.h"

// Fetching a plug-in's archive into a file, apart from installing it: the
// record's checks, the copy from the source with the running figures on the
// install dialog, the cancel flag, and the checks of what arrived against the
// source and against the record's SHA-256.
namespace install {

// A fetched archive: its size and SHA-256 (hex).
struct FetchedArchive {
    std::uint64_t size = 0;
    std::string sha256;
};

// What a fetch came to: the archive, or why not.
struct FetchResult {
    std::optional<FetchedArchive> archive;
    FetchFailure failure;  // when there is no archive
};

// Whether the file must be on the disk when the fetch returns (an archive
// kept in a mirror) or may stay in the system's cache (a download that is
// unpacked at once and deleted).
enum class FetchDurability { Cached, Synced };

// Fetches the archive of `record` from `source` into the file `path`; the
// cancel flag is read after each block. When it does not complete, nothing
// is left at `path` and the reporter's detail line says why.
FetchResult FetchArchive(const catalog::PluginRecord& record, ArchiveSource& source,
                         const std::string& path, InstallReporter& reporter,
                         const std::atomic<std::int32_t>& cancelRequested,
                         FetchDurability durability = FetchDurability::Cached);

}  // namespace install
