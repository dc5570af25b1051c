#pragma once

#include <json/value.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The index of a mirror folder: what seats without a way to the catalogue
// install from. It keeps the catalogue's records as it answered them (JSON
// objects, UTF-8 texts), for each Creo main version and bitness the mirror was
// made for, and names each archive of `archives\` with its size and SHA-256.
// It is the file kMirrorIndexName of the folder, UTF-8 JSON.
namespace catalog {

inline constexpr std::string_view kMirrorIndexName = "qvx-mirror.json";
inline constexpr std::string_view kMirrorArchiveFolder = "archives";

// An archive of the mirror: `file` is its name inside the archive folder.
struct MirrorArchive {
    std::string file;
    std::uint64_t size = 0;
    std::string sha256;  // 64 lower-case hex digits

    bool operator==(const MirrorArchive&) const = default;
};

// The records of one Creo main version and bitness: the plug-ins, each as
// the search answered it, and the groups that are installed whole, each as
// GetQunByID answered it.
struct MirrorCatalogue {
    int bit = 64;
    std::string creoversion;  // UTF-8
    std::vector<Json::Value> plugins;
    std::map<int, std::vector<Json::Value>> groups;

    bool operator==(const MirrorCatalogue&) const = default;
};

struct MirrorIndex {
    // When the index was written: seconds since 1970-01-01 UTC; 0 for an
    // index written before it carried its time.
    std::int64_t made = 0;
    std::vector<MirrorCatalogue> catalogues;
    // Every instance id the mirror has held, with its plug-in's id: an
    // installed older version still finds its plug-in's newest record.
    std::map<int, int> instances;
    std::map<int, MirrorArchive> archives;  // by attachment id

    bool operator==(const MirrorIndex&) const = default;
};

// Whether `name` can be an archive's name in the mirror: letters, digits,
// '.', '-' and '_' only, not starting with '.', so that it stays inside the
// archive folder.
bool IsArchiveFileName(std::string_view name);

// The index file and an archive's file of the mirror in `folder` (GBK).
std::string MirrorIndexPath(std::string_view folder);
std::string MirrorArchivePath(std::string_view folder, const MirrorArchive& archive);

// The index as JSON text, and back. Reading refuses (nothing) a text that is
// not such an index: not JSON, a value of the wrong kind, an archive name
// that is not a plain file name, a digest that is not 64 hex digits.
std::string WriteMirrorIndexText(const MirrorIndex& index);
std::optional<MirrorIndex> ReadMirrorIndexText(std::string_view utf8);

// The index of the mirror in `folder`: empty when it has none yet; nothing
// when it cannot be read or is damaged.
std::optional<MirrorIndex> LoadMirrorIndex(std::string_view folder);
// Writes the index crash-safely.
bool SaveMirrorIndex(std::string_view folder, const MirrorIndex& index);

// The catalogue of a Creo main version and bitness: nothing when the index
// has none (Find); its own, or a new empty one added to the index (For).
const MirrorCatalogue* FindMirrorCatalogue(const MirrorIndex& index, int bit,
                                           std::string_view creoversion);
MirrorCatalogue& MirrorCatalogueFor(MirrorIndex& index, int bit, std::string_view creoversion);

// Keeps a plug-in's record (an object of a search or GetQunByID answer) in
// the catalogue, in place of the one it had of the same plug-in; its
// instance id is remembered.
void KeepPluginRecord(MirrorIndex& index, MirrorCatalogue& catalogue, const Json::Value& object);

}  // namespace catalog
