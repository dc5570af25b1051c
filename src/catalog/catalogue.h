#pragma once

#include <memory>
#include <string>

#include "catalog/mirror_index.h"

namespace catalog {

// A mirror folder and the index read from it.
struct ActiveMirror {
    std::string folder;  // GBK
    MirrorIndex index;
    bool isSigned = false;  // signed by a key the seat trusts, and checked
};

// Where the catalogue methods (CatalogApi) are answered: the catalogue
// server, or a mirror folder's index in its place, when no request goes out.
// The caller chooses and passes it in; a copy is cheap and shares the index.
class Catalogue {
  public:
    // The catalogue server of the build, through the proxy of config\qvx.ini.
    Catalogue() = default;
    // The index of `mirror` answers instead.
    explicit Catalogue(std::shared_ptr<const ActiveMirror> mirror) : mirror_(std::move(mirror)) {}

    // The mirror that answers, or null for the server.
    const ActiveMirror* Mirror() const { return mirror_.get(); }

  private:
    std::shared_ptr<const ActiveMirror> mirror_;
};

}  // namespace catalog
