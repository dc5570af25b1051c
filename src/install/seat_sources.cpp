/*
 * Builds the record and archive sources for an environment. The source is the catalogue server, or
 * a mirror folder once its keys read, the mirror opens and its index is accepted for the start
 * folder.
 */
#include "install/seat_sources.h"

#include "catalog/mirror_settings.h"
#include "catalog/mirror_trust.h"
#include "install/catalogue_downloads.h"
#include "install/mirror_archives.h"
#include "install/mirror_freshness.h"

namespace install {
namespace {

SourcesOpening Refused(std::string message) { return {std::nullopt, std::move(message)}; }

}  // namespace

Sources CatalogueSources() {
    return {catalog::Catalogue(), std::make_shared<CatalogueDownloads>()};
}

SourcesOpening MirrorSources(std::string_view folder, std::string_view moreKeys,
                             std::string_view startFolder) {
    // The keys from the settings and the extra keys are joined with a blank and read as one text.
    const std::string keyTexts = catalog::ReadMirrorSettings().keys + " " + std::string(moreKeys);
    std::string unreadable;
    const auto keys = catalog::ReadMirrorKeys(keyTexts, &unreadable);
    if (!keys) return Refused(catalog::UnreadableMirrorKeyMessage(unreadable));
    catalog::MirrorOpening opening = catalog::OpenMirror(folder, *keys);
    if (!opening.mirror) return Refused(std::move(opening.message));
    // A non-empty text from AcceptMirrorIndex is a refusal for the user.
    std::string older = AcceptMirrorIndex(startFolder, *opening.mirror);
    if (!older.empty()) return Refused(std::move(older));
    // One shared mirror serves both the catalogue and the archives.
    const auto mirror = std::make_shared<const catalog::ActiveMirror>(std::move(*opening.mirror));
    return {Sources{catalog::Catalogue(mirror), std::make_shared<MirrorArchives>(mirror)}, {}};
}

SourcesOpening WindowSources(std::string_view startFolder) {
    const std::string folder = catalog::ReadMirrorSettings().folder;
    if (folder.empty()) return {CatalogueSources(), {}};
    return MirrorSources(folder, {}, startFolder);
}

}  // namespace install
