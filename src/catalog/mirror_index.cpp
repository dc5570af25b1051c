/*
 * Turns a MirrorIndex into UTF-8 JSON text and back, and keeps it in a mirror folder's index file.
 * Writing builds one object holding "format", an optional "made" time, an array of catalogues, and
 * "instances" and "archives" objects keyed by decimal ids. Reading checks every value's kind and
 * refuses the whole text at the first wrong one. LoadMirrorIndex and SaveMirrorIndex join the text
 * functions to the file that MirrorIndexPath names. MirrorCatalogueFor and KeepPluginRecord change
 * an index in memory: the first finds or adds the catalogue of a bitness and Creo version, and the
 * second replaces or appends a plug-in's record and remembers its instance id.
 */
#include "catalog/mirror_index.h"

#include <json/json.h>

#include <algorithm>

#include "catalog/json_parse.h"
#include "catalog/plugin_record.h"
#include "platform/decimal.h"
#include "platform/files.h"
#include "platform/sha256.h"
#include "support/gbk_text.h"

namespace catalog {
namespace {

// Written into every index, and ReadIndex refuses any other value, so changing it makes existing
// index files unreadable.
constexpr int kFormat = 1;

// Object keys for groups, instances and archives are ids written with std::to_string. This turns a
// key back into an id. When ParseDecimal gives nothing, the caller refuses the whole index.
std::optional<int> KeyNumber(const std::string& key) {
    return platform::ParseDecimal(key, 999'999'999);
}

Json::Value ObjectsArray(const std::vector<Json::Value>& objects) {
    Json::Value array(Json::arrayValue);
    for (const Json::Value& object : objects) array.append(object);
    return array;
}

// Appends each element in turn and returns false at the first element that is not an object;
// callers then drop the whole catalogue. A missing "plugins" member reads as null, which is no
// array, so it is refused too.
bool ReadObjects(const Json::Value& array, std::vector<Json::Value>& objects) {
    if (!array.isArray()) return false;
    for (const Json::Value& object : array) {
        if (!object.isObject()) return false;
        objects.push_back(object);
    }
    return true;
}

// Group ids become decimal texts because JSON object keys are texts; ReadCatalogue turns them back
// with KeyNumber.
Json::Value CatalogueJson(const MirrorCatalogue& catalogue) {
    Json::Value json(Json::objectValue);
    json["bit"] = catalogue.bit;
    json["creoversion"] = catalogue.creoversion;
    json["plugins"] = ObjectsArray(catalogue.plugins);
    Json::Value groups(Json::objectValue);
    for (const auto& [id, members] : catalogue.groups)
        groups[std::to_string(id)] = ObjectsArray(members);
    json["groups"] = groups;
    return json;
}

// "bit", "creoversion" and "groups" are checked here. "plugins" is checked by ReadObjects below.
std::optional<MirrorCatalogue> ReadCatalogue(const Json::Value& json) {
    if (!json.isObject() || !json["bit"].isInt() || !json["creoversion"].isString() ||
        !json["groups"].isObject())
        return std::nullopt;
    MirrorCatalogue catalogue;
    catalogue.bit = json["bit"].asInt();
    catalogue.creoversion = json["creoversion"].asString();
    if (!ReadObjects(json["plugins"], catalogue.plugins)) return std::nullopt;
    const Json::Value& groups = json["groups"];
    for (const std::string& key : groups.getMemberNames()) {
        const std::optional<int> id = KeyNumber(key);
        // catalogue.groups[*id] creates the entry before it is filled, so a group whose array is
        // empty is kept as an empty list and the index round-trips equal.
        if (!id || !ReadObjects(groups[key], catalogue.groups[*id])) return std::nullopt;
    }
    return catalogue;
}

Json::Value ArchiveJson(const MirrorArchive& archive) {
    Json::Value json(Json::objectValue);
    json["file"] = archive.file;
    json["size"] = Json::UInt64(archive.size);
    json["sha256"] = archive.sha256;
    return json;
}

// The size must fit an unsigned 64-bit integer, so a negative size is refused. The name must pass
// IsArchiveFileName, so a path built by MirrorArchivePath stays in the archive folder.
std::optional<MirrorArchive> ReadArchive(const Json::Value& json) {
    if (!json.isObject() || !json["file"].isString() || !json["size"].isUInt64() ||
        !json["sha256"].isString())
        return std::nullopt;
    MirrorArchive archive{json["file"].asString(), json["size"].asUInt64(),
                          json["sha256"].asString()};
    if (!IsArchiveFileName(archive.file) || !platform::sha256::IsHexDigest(archive.sha256))
        return std::nullopt;
    return archive;
}

// A missing "format" reads as null, which is not equal to kFormat, so the text is refused.
std::optional<MirrorIndex> ReadIndex(const Json::Value& root) {
    if (!root.isObject() || root["format"] != kFormat || !root["catalogues"].isArray() ||
        !root["instances"].isObject() || !root["archives"].isObject())
        return std::nullopt;
    MirrorIndex index;
    // An absent "made" leaves 0. WriteMirrorIndexText omits "made" when it is 0, so both forms
    // read back the same.
    if (root.isMember("made")) {
        if (!root["made"].isInt64() || root["made"].asInt64() < 0) return std::nullopt;
        index.made = root["made"].asInt64();
    }
    for (const Json::Value& json : root["catalogues"]) {
        std::optional<MirrorCatalogue> catalogue = ReadCatalogue(json);
        if (!catalogue) return std::nullopt;
        index.catalogues.push_back(std::move(*catalogue));
    }
    const Json::Value& instances = root["instances"];
    for (const std::string& key : instances.getMemberNames()) {
        const std::optional<int> id = KeyNumber(key);
        if (!id || !instances[key].isInt()) return std::nullopt;
        index.instances[*id] = instances[key].asInt();
    }
    const Json::Value& archives = root["archives"];
    for (const std::string& key : archives.getMemberNames()) {
        const std::optional<int> id = KeyNumber(key);
        // The archive is read before the key is checked; either one failing refuses the index.
        std::optional<MirrorArchive> archive = ReadArchive(archives[key]);
        if (!id || !archive) return std::nullopt;
        index.archives[*id] = std::move(*archive);
    }
    return index;
}

}  // namespace

// For example, "a-1.zip" passes, while ".hidden", "..", "a/b" and "a\b" fail: a leading dot or any
// separator is refused, so the name cannot reach the parent or a subfolder.
bool IsArchiveFileName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '.' || c == '-' || c == '_';
    });
}

std::string MirrorIndexPath(std::string_view folder) {
    return support::WithTrailingSeparator(folder) + std::string(kMirrorIndexName);
}

std::string MirrorArchivePath(std::string_view folder, const MirrorArchive& archive) {
    // The result is the folder, a separator, "archives\" and then the archive's file name.
    return support::WithTrailingSeparator(folder) + std::string(kMirrorArchiveFolder) + "\\" +
           archive.file;
}

std::string WriteMirrorIndexText(const MirrorIndex& index) {
    Json::Value root(Json::objectValue);
    root["format"] = kFormat;
    // Omitted when 0, which matches ReadIndex's default for an absent "made".
    if (index.made != 0) root["made"] = Json::Int64(index.made);
    Json::Value catalogues(Json::arrayValue);
    for (const MirrorCatalogue& catalogue : index.catalogues)
        catalogues.append(CatalogueJson(catalogue));
    root["catalogues"] = catalogues;
    Json::Value instances(Json::objectValue);
    for (const auto& [instance, plugin] : index.instances)
        instances[std::to_string(instance)] = plugin;
    root["instances"] = instances;
    Json::Value archives(Json::objectValue);
    for (const auto& [attachment, archive] : index.archives)
        archives[std::to_string(attachment)] = ArchiveJson(archive);
    root["archives"] = archives;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    builder["emitUTF8"] = true;
    // OpenMirror checks a signature over the file's exact bytes. An index saved here must be
    // signed again before a seat that has keys will open it.
    return Json::writeString(builder, root) + "\n";
}

std::optional<MirrorIndex> ReadMirrorIndexText(std::string_view utf8) {
    Json::Value root;
    if (!ParseJson(utf8, root)) return std::nullopt;
    return ReadIndex(root);
}

// A missing file gives an empty index, so a new mirror can be started. A file that exists but
// cannot be read or parsed gives nothing, so callers can tell a damaged index from no index.
std::optional<MirrorIndex> LoadMirrorIndex(std::string_view folder) {
    const std::string path = MirrorIndexPath(folder);
    if (!platform::files::Exists(path)) return MirrorIndex{};
    const std::optional<std::string> text = platform::files::ReadFile(path);
    if (!text) return std::nullopt;
    return ReadMirrorIndexText(*text);
}

bool SaveMirrorIndex(std::string_view folder, const MirrorIndex& index) {
    return platform::files::ReplaceFile(MirrorIndexPath(folder), WriteMirrorIndexText(index)).ok();
}

// The first catalogue matching both bitness and version wins. The pointer goes into
// index.catalogues and does not stay valid if that vector grows.
const MirrorCatalogue* FindMirrorCatalogue(const MirrorIndex& index, int bit,
                                           std::string_view creoversion) {
    for (const MirrorCatalogue& catalogue : index.catalogues)
        if (catalogue.bit == bit && catalogue.creoversion == creoversion) return &catalogue;
    return nullptr;
}

// The returned reference points into index.catalogues. A later call that adds a catalogue may
// reallocate the vector and leave earlier references dangling.
MirrorCatalogue& MirrorCatalogueFor(MirrorIndex& index, int bit, std::string_view creoversion) {
    for (MirrorCatalogue& catalogue : index.catalogues)
        if (catalogue.bit == bit && catalogue.creoversion == creoversion) return catalogue;
    MirrorCatalogue& made = index.catalogues.emplace_back();
    made.bit = bit;
    made.creoversion = std::string(creoversion);
    return made;
}

// Records are matched by plugin_id after each kept object is parsed again with FromJson. Objects
// with no plugin_id read as 0 and replace one another. Example: storing plugin 5 with instance 12
// and then plugin 5 with instance 13 keeps only the second object, but instances holds {12: 5, 13:
// 5}. An instance id of 0 or less is not remembered.
void KeepPluginRecord(MirrorIndex& index, MirrorCatalogue& catalogue, const Json::Value& object) {
    const PluginRecord record = PluginRecord::FromJson(object);
    const auto same = std::find_if(
        catalogue.plugins.begin(), catalogue.plugins.end(), [&record](const Json::Value& kept) {
            return PluginRecord::FromJson(kept).plugin_id == record.plugin_id;
        });
    if (same == catalogue.plugins.end())
        catalogue.plugins.push_back(object);
    else
        *same = object;
    if (record.instance_id > 0) index.instances[record.instance_id] = record.plugin_id;
}

}  // namespace catalog
