#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "catalog/plugin_record.h"
#include "install/install_outcome.h"
#include "install/install_reporter.h"

// Where the archives of plug-ins come from: the catalogue's download over
// HTTP (CatalogueDownloads) or a mirror folder (MirrorArchives). Fetching an
// archive (archive_fetch.h) reads it from the source it is given, whichever
// that is; nothing in the program decides it behind the caller's back.
namespace install {

// Why a fetch ended without the archive: how the install ends, and the
// message the user is told then (empty when the user has been told already).
// The detail line has been set when the failure was made.
struct FetchFailure {
    InstallOutcome end = InstallOutcome::Aborted;
    std::string message;
};

// An archive being read from its source.
class ArchiveStream {
  public:
    virtual ~ArchiveStream() = default;
    // The next bytes: their count, 0 at the end, negative when a read failed.
    virtual std::ptrdiff_t Read(char* buffer, std::size_t size) = 0;
    // The size the source announced, 0 when it announced none.
    virtual std::uint64_t ExpectedSize() const = 0;
    // Why a read failed, told on `reporter`'s detail line.
    virtual FetchFailure ReadFailure(InstallReporter& reporter) const = 0;
};

using OpenedArchive = std::variant<std::unique_ptr<ArchiveStream>, FetchFailure>;

// One source serves fetches on several threads at once (downloads ahead of
// their installs): Open and Verify keep no state between calls.
class ArchiveSource {
  public:
    virtual ~ArchiveSource() = default;
    // Starts reading the archive of `record` (whose record checks have
    // passed), telling `reporter` what it does.
    virtual OpenedArchive Open(const catalog::PluginRecord& record, InstallReporter& reporter) = 0;
    // Whether the bytes read (their count and SHA-256 in hex) are the
    // archive the source itself names; nothing when they are, or when the
    // source names no more than the record does.
    virtual std::optional<FetchFailure> Verify(const catalog::PluginRecord& record,
                                               std::uint64_t size, const std::string& sha256,
                                               InstallReporter& reporter) const = 0;
};

}  // namespace install
