#pragma once

#include <memory>

#include "catalog/catalogue.h"
#include "install/archive_source.h"

namespace install {

// The archives of a mirror folder, instead of the catalogue's: each is read
// from the folder as a download is, and refused when it is not the one the
// mirror's index names (a damaged or cut-off copy). Nothing is written into
// the folder.
class MirrorArchives final : public ArchiveSource {
  public:
    explicit MirrorArchives(std::shared_ptr<const catalog::ActiveMirror> mirror)
        : mirror_(std::move(mirror)) {}

    OpenedArchive Open(const catalog::PluginRecord& record, InstallReporter& reporter) override;
    std::optional<FetchFailure> Verify(const catalog::PluginRecord& record, std::uint64_t size,
                                       const std::string& sha256,
                                       InstallReporter& reporter) const override;

  private:
    const std::shared_ptr<const catalog::ActiveMirror> mirror_;
};

}  // namespace install
