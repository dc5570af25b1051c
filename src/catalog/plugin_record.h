#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

namespace catalog {

// One installable thing as the catalogue describes it: group, plug-in, current
// version, instance (the build for one Creo version and bitness) and archive,
// plus the two display fields `progress` and `status`. Texts are GBK. Field
// names are the catalogue's JSON keys (`veision_order` is spelled so there).
struct PluginRecord {
    std::int32_t qun_id = 0;
    std::string qun_name;
    std::string qun_desc;
    std::int32_t qun_isall = 0;
    std::int32_t plugin_id = 0;
    std::string plugin_name;
    std::string plugin_desc;
    std::int32_t plugin_order = 0;
    std::string plugin_auth;
    std::string plugin_label;
    std::int32_t plugin_heart = 0;
    std::int32_t veision_order = 0;
    std::string version_no;
    std::string version_desc;
    std::int32_t instance_id = 0;
    std::string instance_name;
    std::string instance_desc;
    std::int32_t instance_bit = 0;
    std::string instance_creoversion;
    std::string instance_protk;
    std::string instance_type;
    std::string instance_vs;
    std::int32_t attachment_id = 0;
    std::int32_t attachment_size = 0;
    std::string attachment_type;
    std::int32_t attachment_times = 0;
    double progress = 0.0;
    std::string status;
    // The archive's SHA-256 as 64 hex digits; empty when the catalogue sends
    // none, and then the download is not checked.
    std::string plugin_sha256;

    // A record filled from one element of a catalogue answer, parsed from the
    // answer's UTF-8 JSON text. Texts are converted to GBK. A key that is
    // absent keeps its default, as does a value that is not a string or a
    // number (booleans, null, arrays, objects). A text ends at its first NUL,
    // as a C string does. Number fields take a text's
    // leading decimal number ("12abc" gives 12, "1.5e6" gives 1, no digits give
    // 0; out of range gives the nearest 32-bit value) or a JSON number's value;
    // text fields take a JSON number as its decimal text. `progress` is kept
    // within 0 to 1. A value that is not an object gives the default record.
    static PluginRecord FromJson(Json::Value value);

    bool operator==(const PluginRecord&) const = default;
};

using PluginRecordList = std::vector<PluginRecord>;

}  // namespace catalog
