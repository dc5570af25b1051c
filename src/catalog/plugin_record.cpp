/*
 * Fills a PluginRecord from one JSON object of a catalogue answer. FromJson reads each field by
 * its key through Read overloads chosen by the field's type. Text fields convert UTF-8 strings to
 * GBK, or write a number as decimal text. Integer fields take a string's leading integer or a JSON
 * number clamped to 32 bits. ReadFraction keeps progress within 0 to 1. Find treats any value that
 * is not a string or a number as absent, so that field keeps its default.
 */
#include "catalog/plugin_record.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/codepage.h"

namespace catalog {
namespace {

using platform::codepage::CodePage;

std::string Gbk(const std::string& utf8) {
    return platform::codepage::FromWide(CodePage::Gbk,
                                        platform::codepage::ToWide(CodePage::Utf8, utf8));
}

std::int32_t Clamp32(long long value) {
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// NaN gives 0 and infinities clamp. Other values truncate: 3.9 gives 3, -3.9 gives -3, and 1e12
// gives 2147483647.
std::int32_t Clamp32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);  // toward zero
}

// The C library's decimal conversion: leading blanks, a sign, digits.
std::int32_t LeadingInteger(const std::string& text) {
    // strtoll stops at the first non-digit and saturates at the long long range. Clamp32 then
    // narrows: "99999999999" gives 2147483647, "1.5e6" gives 1, and "abc" gives 0.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return Clamp32(value);
}

// Keys are looked up in the object; anything but a string or a number counts
// as absent.
const Json::Value* Find(const Json::Value& object, const char* key) {
    const Json::Value* value = object.find(key, key + std::char_traits<char>::length(key));
    if (value == nullptr) return nullptr;
    return value->isString() || value->isNumeric() ? value : nullptr;
}

std::string NumberText(const Json::Value& number) {
    // Integral numbers print exactly. Others use 15 significant digits, so 0.1 gives "0.1".
    if (number.isInt64()) return std::to_string(number.asInt64());
    if (number.isUInt64()) return std::to_string(number.asUInt64());
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", number.asDouble());
    return buffer;
}

// A text is a C string, as the catalogue's C-string accessor gives it: it
// ends at its first NUL.
std::string CText(const Json::Value& text) { return text.asCString(); }

void Read(const Json::Value& object, const char* key, std::string& field) {
    if (const Json::Value* value = Find(object, key))
        field = value->isString() ? Gbk(CText(*value)) : NumberText(*value);
}

void Read(const Json::Value& object, const char* key, std::int32_t& field) {
    const Json::Value* value = Find(object, key);
    if (value == nullptr) return;
    // The UInt64 branch is reached only for values that do not fit int64, which are all above the
    // 32-bit maximum. The double branch handles non-integral numbers, so 7.8 gives 7.
    if (value->isString())
        field = LeadingInteger(CText(*value));
    else if (value->isInt64())
        field = Clamp32(static_cast<long long>(value->asInt64()));
    else if (value->isUInt64())
        field = std::numeric_limits<std::int32_t>::max();
    else
        field = Clamp32(value->asDouble());
}

void ReadFraction(const Json::Value& object, const char* key, double& field) {
    const Json::Value* value = Find(object, key);
    if (value == nullptr) return;
    // Examples: "0.5" gives 0.5; "abc" and "-2" give 0; "150" and 3.0 give 1; "nan" gives 0.
    double number =
        value->isString() ? std::strtod(CText(*value).c_str(), nullptr) : value->asDouble();
    if (!std::isfinite(number) || number < 0.0) number = 0.0;
    field = number > 1.0 ? 1.0 : number;
}

}  // namespace

// Every key is read on its own, so the order of the calls does not matter. A missing key leaves
// that field at its default.
PluginRecord PluginRecord::FromJson(Json::Value value) {
    PluginRecord r;
    if (!value.isObject()) return r;
    Read(value, "qun_id", r.qun_id);
    Read(value, "qun_name", r.qun_name);
    Read(value, "qun_desc", r.qun_desc);
    Read(value, "qun_isall", r.qun_isall);
    Read(value, "plugin_id", r.plugin_id);
    Read(value, "plugin_name", r.plugin_name);
    Read(value, "plugin_desc", r.plugin_desc);
    Read(value, "plugin_order", r.plugin_order);
    Read(value, "plugin_auth", r.plugin_auth);
    Read(value, "plugin_label", r.plugin_label);
    Read(value, "plugin_heart", r.plugin_heart);
    Read(value, "veision_order", r.veision_order);
    Read(value, "version_no", r.version_no);
    Read(value, "version_desc", r.version_desc);
    Read(value, "instance_id", r.instance_id);
    Read(value, "instance_name", r.instance_name);
    Read(value, "instance_desc", r.instance_desc);
    Read(value, "instance_bit", r.instance_bit);
    Read(value, "instance_creoversion", r.instance_creoversion);
    Read(value, "instance_protk", r.instance_protk);
    Read(value, "instance_type", r.instance_type);
    Read(value, "instance_vs", r.instance_vs);
    Read(value, "attachment_id", r.attachment_id);
    Read(value, "attachment_size", r.attachment_size);
    Read(value, "attachment_type", r.attachment_type);
    Read(value, "attachment_times", r.attachment_times);
    ReadFraction(value, "progress", r.progress);
    Read(value, "status", r.status);
    Read(value, "plugin_sha256", r.plugin_sha256);
    return r;
}

}  // namespace catalog
