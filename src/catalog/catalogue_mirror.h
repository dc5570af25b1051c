#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_api.h"
#include "catalog/catalogue.h"
#include "catalog/mirror_index.h"

// A mirror folder in place of the catalogue: a Catalogue made of it answers
// the catalogue methods from its index, and the installs given its archives
// (install::MirrorArchives) take them from its folder; no request goes out.
// Nothing is written into the folder.
namespace catalog {

// The answer to a catalogue method from a mirror's index: a GBK JSON text
// as the catalogue sends it. search gives the records of the request's Creo
// version and bitness whose names, labels or group contain the key;
// GetQunByID the group as the catalogue answered it (else, for a group not
// installed whole, the records of it the mirror holds); GetInstanceByID the
// newest record of the
// instance's plug-in, of the same startup kind. False for the methods a
// mirror cannot answer.
bool AnswerFromMirror(const MirrorIndex& index, const std::string& method,
                      const std::vector<CatalogApi::Field>& fields, std::string& answer);

}  // namespace catalog
