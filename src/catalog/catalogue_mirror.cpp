/*
 * Answers the three catalogue methods a mirror can serve from a MirrorIndex instead of the server.
 * AnswerFromMirror picks the mirror catalogue by the request's instance_bit and
 * instance_creoversion fields, then runs Search, Group or Instance over its JSON plug-in objects.
 * It writes the chosen objects as one compact array in GBK, the form the server sends. Each filter
 * turns an object into a PluginRecord only to test it, and answers the object itself, unchanged.
 */
#include "catalog/catalogue_mirror.h"

#include <json/json.h>

#include <memory>
#include <optional>

#include "catalog/plugin_record.h"
#include "platform/files.h"
#include "support/ansi_case.h"
#include "support/text_encoding.h"

namespace catalog {
namespace {

// The first field of that name wins; a missing field gives an empty text.
std::string FieldValue(const std::vector<CatalogApi::Field>& fields, std::string_view name) {
    for (const CatalogApi::Field& field : fields)
        if (field.name == name) return field.value;
    return {};
}

int FieldNumber(const std::vector<CatalogApi::Field>& fields, std::string_view name) {
    const std::string text = FieldValue(fields, name);
    // atoi gives 0 for a missing or non-numeric value, so such a key asks for group or instance 0.
    return std::atoi(text.c_str());
}

// The catalogue of the request's Creo version and bitness.
const MirrorCatalogue* RequestedCatalogue(const MirrorIndex& index,
                                          const std::vector<CatalogApi::Field>& fields) {
    std::string creoversion = FieldValue(fields, "instance_creoversion");
    // The field arrives in GBK and is turned into UTF-8 before FindMirrorCatalogue compares it.
    support::AnsiToUtf8(creoversion);
    return FindMirrorCatalogue(index, FieldNumber(fields, "instance_bit"), creoversion);
}

std::string AnswerText(const std::vector<Json::Value>& objects) {
    Json::Value array(Json::arrayValue);
    for (const Json::Value& object : objects) array.append(object);
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    std::string text = Json::writeString(builder, array);
    support::Utf8ToAnsi(text);
    return text;
}

bool Contains(std::string_view text, std::string_view key) {
    return support::AnsiLower(text).find(support::AnsiLower(key)) != std::string::npos;
}

// An empty key matches every record; otherwise a case-blind substring of the name, description,
// label, group name or group description is enough.
bool Matches(const PluginRecord& record, std::string_view key) {
    return key.empty() || Contains(record.plugin_name, key) || Contains(record.plugin_desc, key) ||
           Contains(record.plugin_label, key) || Contains(record.qun_name, key) ||
           Contains(record.qun_desc, key);
}

std::vector<Json::Value> Search(const MirrorCatalogue& catalogue, std::string_view key) {
    std::vector<Json::Value> found;
    for (const Json::Value& object : catalogue.plugins)
        if (Matches(PluginRecord::FromJson(object), key)) found.push_back(object);
    return found;
}

// A group installed whole is answered only as the catalogue answered it, so
// that a mirror that could not take all of it never installs a part; of
// another group the mirror answers the plug-ins it holds.
std::vector<Json::Value> Group(const MirrorCatalogue& catalogue, int groupId) {
    const auto group = catalogue.groups.find(groupId);
    if (group != catalogue.groups.end()) return group->second;
    std::vector<Json::Value> members;
    for (const Json::Value& object : catalogue.plugins) {
        const PluginRecord record = PluginRecord::FromJson(object);
        if (record.qun_id != groupId) continue;
        // One member of a group marked qun_isall empties the whole answer, dropping members
        // already gathered.
        if (record.qun_isall != 0) return {};
        members.push_back(object);
    }
    return members;
}

std::vector<Json::Value> Instance(const MirrorIndex& index, const MirrorCatalogue& catalogue,
                                  int instanceId, std::string_view type) {
    // index.instances maps the instance id to a plug-in id. The first object with that plug-in id
    // and a startup kind equal to `type`, ignoring case, is answered, so the order of the plug-ins
    // decides which record comes back.
    const auto instance = index.instances.find(instanceId);
    if (instance == index.instances.end()) return {};
    for (const Json::Value& object : catalogue.plugins) {
        const PluginRecord record = PluginRecord::FromJson(object);
        if (record.plugin_id == instance->second &&
            support::AnsiEqualsNoCase(record.instance_type, type))
            return {object};
    }
    return {};
}

}  // namespace

bool AnswerFromMirror(const MirrorIndex& index, const std::string& method,
                      const std::vector<CatalogApi::Field>& fields, std::string& answer) {
    answer.clear();
    // For any other method, answer is left empty.
    if (method != "search" && method != "GetQunByID" && method != "GetInstanceByID") return false;
    const MirrorCatalogue* catalogue = RequestedCatalogue(index, fields);
    std::vector<Json::Value> objects;
    // With no catalogue for that bitness and version the result is still true, with an empty array
    // as the answer.
    if (catalogue != nullptr) {
        if (method == "search") objects = Search(*catalogue, FieldValue(fields, "key"));
        if (method == "GetQunByID") objects = Group(*catalogue, FieldNumber(fields, "key"));
        if (method == "GetInstanceByID")
            objects = Instance(index, *catalogue, FieldNumber(fields, "key"),
                               FieldValue(fields, "instance_type"));
    }
    answer = AnswerText(objects);
    return true;
}

}  // namespace catalog
