#pragma once

#include "install/archive_source.h"

namespace install {

// The archives as the catalogue serves them: a GET of the record's download
// address on the catalogue address in force (catalog_host.h), through the
// proxy of config\qvx.ini, redirects followed, 30 s without data breaking it
// off; a refused https certificate stops it with its own message. The
// catalogue names nothing beyond the record's SHA-256, which the fetch checks.
class CatalogueDownloads final : public ArchiveSource {
  public:
    OpenedArchive Open(const catalog::PluginRecord& record, InstallReporter& reporter) override;
    std::optional<FetchFailure> Verify(const catalog::PluginRecord& record, std::uint64_t size,
                                       const std::string& sha256,
                                       InstallReporter& reporter) const override;
};

}  // namespace install
