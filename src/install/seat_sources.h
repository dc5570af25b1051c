#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/catalogue.h"
#include "install/archive_source.h"

// Where records and archives come from for one environment: the catalogue
// server and its downloads, or a mirror folder for both. A mirror is used
// only after its index passed the seat's checks: signed by a trusted key
// when keys are configured, and not older than the one the environment
// used last.
namespace install {

struct Sources {
    catalog::Catalogue catalogue;
    std::shared_ptr<ArchiveSource> archives;
};

struct SourcesOpening {
    std::optional<Sources> sources;
    std::string message;  // why there are none, for the user
};

// The catalogue server and its downloads.
Sources CatalogueSources();

// The mirror in `folder` for the environment of `startFolder`, trusted with
// the keys of config\qvx.ini and those of `moreKeys` (same form).
SourcesOpening MirrorSources(std::string_view folder, std::string_view moreKeys,
                             std::string_view startFolder);

// What the windows use: the mirror of config\qvx.ini ([MIRROR] DIR=), else
// the catalogue server.
SourcesOpening WindowSources(std::string_view startFolder);

}  // namespace install
