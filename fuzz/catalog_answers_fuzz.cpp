// libFuzzer target: a catalogue answer (GBK text, as the HTTP client hands it
// over) read as plug-in records (ReadRecords) and as the Creo versions of a
// GetCreoVersion answer (ReadCreoVersions). Whatever the server sends, the
// readers must not crash, hang or read out of bounds.
//
// Oracles:
// - every record is usable: `progress` within 0 to 1, no text holding a NUL;
// - records written back as a JSON answer read back as the same records, and
//   so do the version names;
// - both readers take the same texts for JSON: versions are found only in an
//   answer ReadRecords reads, at most one per record.
#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/catalog_api.h"
#include "fuzz_support.h"
#include "support/text_encoding.h"

namespace {

namespace api = catalog::CatalogApi;
using catalog::PluginRecord;

std::string Answer(const Json::Value& root) {
    Json::StreamWriterBuilder builder;  // non-ASCII characters written as \u escapes
    return Json::writeString(builder, root);
}

bool HasNul(const std::string& text) { return text.find('\0') != std::string::npos; }

Json::Value ToJson(const PluginRecord& r) {
    Json::Value o(Json::objectValue);
    const auto text = [&](const char* key, const std::string& value) {
        FUZZ_CHECK(!HasNul(value));
        o[key] = support::ToUtf8(value);
    };
    o["qun_id"] = r.qun_id;
    text("qun_name", r.qun_name);
    text("qun_desc", r.qun_desc);
    o["qun_isall"] = r.qun_isall;
    o["plugin_id"] = r.plugin_id;
    text("plugin_name", r.plugin_name);
    text("plugin_desc", r.plugin_desc);
    o["plugin_order"] = r.plugin_order;
    text("plugin_auth", r.plugin_auth);
    text("plugin_label", r.plugin_label);
    o["plugin_heart"] = r.plugin_heart;
    o["veision_order"] = r.veision_order;
    text("version_no", r.version_no);
    text("version_desc", r.version_desc);
    o["instance_id"] = r.instance_id;
    text("instance_name", r.instance_name);
    text("instance_desc", r.instance_desc);
    o["instance_bit"] = r.instance_bit;
    text("instance_creoversion", r.instance_creoversion);
    text("instance_protk", r.instance_protk);
    text("instance_type", r.instance_type);
    text("instance_vs", r.instance_vs);
    o["attachment_id"] = r.attachment_id;
    o["attachment_size"] = r.attachment_size;
    text("attachment_type", r.attachment_type);
    o["attachment_times"] = r.attachment_times;
    o["progress"] = r.progress;
    text("status", r.status);
    text("plugin_sha256", r.plugin_sha256);
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);

    catalog::PluginRecordList records;
    const bool parsed = api::ReadRecords(answer, records);
    Json::Value written(Json::arrayValue);
    for (const PluginRecord& record : records) {
        FUZZ_CHECK(record.progress >= 0.0 && record.progress <= 1.0);  // NaN too
        written.append(ToJson(record));
    }
    if (parsed) {
        catalog::PluginRecordList again;
        FUZZ_CHECK(api::ReadRecords(Answer(written), again));
        FUZZ_CHECK(again == records);
    } else {
        FUZZ_CHECK(records.empty());
    }

    const std::vector<std::string> names = api::ReadCreoVersions(answer);
    FUZZ_CHECK(names.empty() || parsed);
    FUZZ_CHECK(names.size() <= records.size());
    Json::Value versions(Json::arrayValue);
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        FUZZ_CHECK(!HasNul(*name));
        Json::Value object(Json::objectValue);
        object["creoversion_name"] = support::ToUtf8(*name);
        versions.append(object);
    }
    FUZZ_CHECK_EQ(api::ReadCreoVersions(Answer(versions)), names);
    return 0;
}
