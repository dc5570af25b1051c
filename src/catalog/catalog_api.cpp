/*
 * Talks to the plug-in catalogue. Call sends a method with its form fields either to the active
 * mirror's index or over HTTP to the catalogue address, and leaves the raw answer in a string.
 * Readers turn that ANSI answer into UTF-8, repair nonstandard escapes, parse the JSON and keep
 * the objects of a top-level array as PluginRecords. Each lookup pairs one Call with one reader,
 * whose result it returns.
 */
#include "catalog/catalog_api.h"

#include <json/json.h>

#include <cstdio>

#include "catalog/catalog_host.h"
#include "catalog/catalogue_mirror.h"
#include "catalog/json_parse.h"
#include "catalog/qv_http_client.h"
#include "support/mac_address.h"
#include "support/message_box.h"
#include "support/text_encoding.h"

namespace catalog::CatalogApi {
namespace {

// Any bit other than 32, zero included, is sent as 64.
const char* BitText(int bit) { return bit == 32 ? "32" : "64"; }

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Rewrites the escapes that older catalogue servers write and JSON does not
// know into standard ones: "\U" with four digits becomes "\u", and "\u" with
// only two digits becomes "\u00" with them. Pairs "\\" are skipped whole, so
// an escaped backslash never starts an escape.
std::string StandardEscapes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char kind = text[i + 1];
        auto hexRun = [&](std::size_t from) {
            std::size_t n = 0;
            while (n < 4 && from + n < text.size() && IsHexDigit(text[from + n])) ++n;
            return n;
        };
        if ((kind == 'u' || kind == 'U') && hexRun(i + 2) == 4) {
            out += "\\u";
        } else if ((kind == 'u' || kind == 'U') && hexRun(i + 2) >= 2) {
            out += "\\u00";
        } else {
            // Both characters go out unchanged; the ++i below then steps past the second.
            out += text[i];
            out += kind;
        }
        ++i;
    }
    return out;
}

PluginRecordList RecordsOf(const std::vector<Json::Value>& objects) {
    PluginRecordList records;
    for (const Json::Value& object : objects) records.push_back(PluginRecord::FromJson(object));
    return records;
}

// Converts UTF-8 to the ANSI code page in place, on its own copy of the argument.
std::string Gbk(std::string utf8) {
    support::Utf8ToAnsi(utf8);
    return utf8;
}

}  // namespace

std::string FixedFields() {
    return "apiversion=1.0&appid=5E2A9F30-41B7-4C6D-A8E1-3B9C6D2F0A74"
           "&appkey=A3C2DBDFE0B5E92D91C25C7B3401F732&appversion=1.0.0.8&appbit=32";
}

bool Call(const Catalogue& catalogue, const std::string& method, const std::vector<Field>& fields,
          std::string& answer, bool showFailure) {
    // With a mirror active the network is never used; the answer comes from the mirror's index
    // alone.
    if (const ActiveMirror* mirror = catalogue.Mirror()) {
        const bool answered = AnswerFromMirror(mirror->index, method, fields, answer);
        if (!answered && showFailure) support::ShowMessage(kNotInMirrorMessage);
        return answered;
    }
    const std::optional<CatalogAddress> address =
        showFailure ? CurrentCatalogAddressOrTell() : CurrentCatalogAddress().address;
    if (!address) {
        answer.clear();
        return false;
    }
    QvHttpClient client;
    client.SetUrl(ApiUrl(*address));
    // The fixed fields and the MAC address go in the query string; the method and the caller's
    // fields go in the form body.
    client.SetQuery(FixedFields());
    client.AddQueryParam("mac", support::GetMacAddressText());
    client.AddFormParam("method", method);
    for (const Field& field : fields) client.AddFormParam(field.name, field.value);
    const bool ok = client.Request();
    answer = ok ? client.GetResponse() : std::string();
    // No message when the client already showed one, so the user sees each failure once.
    if (!ok && showFailure && !client.FailureShown()) {
        const std::string& error = client.GetError();
        std::vector<char> text(error.size() + 64);
        std::snprintf(text.data(), text.size(), "error %u : %s", client.GetStatusCode(),
                      error.c_str());
        support::ShowMessage(text.data());
    }
    return ok;
}

bool ReadAnswerObjects(const std::string& answer, std::vector<Json::Value>& objects) {
    objects.clear();
    std::string utf8 = answer;
    support::AnsiToUtf8(utf8);
    utf8 = StandardEscapes(utf8);
    Json::Value root;
    if (!ParseJson(utf8, root)) return false;
    // A root that is not an array is still a successful read, with no objects.
    if (!root.isArray()) return true;
    for (const Json::Value& element : root)
        if (element.isObject()) objects.push_back(element);
    return true;
}

bool ReadRecords(const std::string& answer, PluginRecordList& records) {
    std::vector<Json::Value> objects;
    const bool read = ReadAnswerObjects(answer, objects);
    // Records are built even when reading failed; objects were cleared first, so the records are
    // then empty.
    records = RecordsOf(objects);
    return read;
}

bool SearchObjects(const Catalogue& catalogue, int bit, const std::string& vb,
                   std::vector<Json::Value>& objects) {
    std::string answer;
    // Call's result is not checked; whether the answer could be read decides the outcome.
    Call(catalogue, "search", {{"instance_bit", BitText(bit)}, {"instance_creoversion", vb}},
         answer);
    return ReadAnswerObjects(answer, objects);
}

bool GroupObjects(const Catalogue& catalogue, int qunId, int bit, const std::string& vb,
                  std::vector<Json::Value>& objects) {
    std::string answer;
    Call(catalogue, "GetQunByID",
         {{"instance_bit", BitText(bit)},
          {"instance_creoversion", vb},
          {"key", std::to_string(qunId)}},
         answer);
    return ReadAnswerObjects(answer, objects);
}

Lookup GetInstanceByID(const Catalogue& catalogue, int instanceId, const std::string& instanceType,
                       int bit, const std::string& vb, PluginRecord& record) {
    record = {};
    if (instanceId <= 0) return Lookup::NotFound;
    std::string answer;
    Call(catalogue, "GetInstanceByID",
         {{"instance_bit", BitText(bit)},
          {"instance_creoversion", vb},
          {"instance_type", instanceType},
          {"key", std::to_string(instanceId)}},
         answer);
    PluginRecordList records;
    // Failed only when the answer could not be parsed; a readable answer with no objects is
    // NotFound, and only the first record is kept.
    if (!ReadRecords(answer, records)) return Lookup::Failed;
    if (records.empty()) return Lookup::NotFound;
    record = records.front();
    return Lookup::Found;
}

bool GetQunByID(const Catalogue& catalogue, int qunId, int bit, const std::string& vb,
                PluginRecordList& records) {
    std::vector<Json::Value> objects;
    const bool read = GroupObjects(catalogue, qunId, bit, vb, objects);
    records = RecordsOf(objects);
    return read;
}

bool Search(const Catalogue& catalogue, const std::string& key, int bit, const std::string& vb,
            PluginRecordList& records) {
    std::vector<Field> fields = {{"instance_bit", BitText(bit)}, {"instance_creoversion", vb}};
    if (!key.empty()) fields.push_back({"key", key});
    std::string answer;
    Call(catalogue, "search", fields, answer);
    return ReadRecords(answer, records);
}

bool Love(const Catalogue& catalogue, int pluginId) {
    std::string answer;
    // True as soon as the call succeeds; the answer's content is not looked at.
    return Call(catalogue, "love",
                {{"plugin_id", std::to_string(pluginId)}, {"pl_mac", support::GetMacAddressText()}},
                answer);
}

bool Question(const Catalogue& catalogue, const Feedback& feedback) {
    std::string answer;
    // Flags travel as 1 or 0, and the plug-in bit is 64 only when feedback.bit is exactly 64,
    // anything else being 32; the result is Call's.
    return Call(catalogue, "question",
                {{"question_type", feedback.type},
                 {"question_linkman", feedback.linkman},
                 {"question_linkmail", feedback.linkmail},
                 {"question_important", feedback.important ? "1" : "0"},
                 {"question_emergent", feedback.emergent ? "1" : "0"},
                 {"question_qvxversion", "1.0.0.3"},
                 {"question_qvxbit", "32"},
                 {"question_vb", feedback.vb},
                 {"question_vs", feedback.vs},
                 {"question_plugintype", ""},
                 {"question_pluginbit", feedback.bit == 64 ? "64" : "32"},
                 {"question_mac", support::GetMacAddressText()},
                 {"question_desc", feedback.desc}},
                answer);
}

std::vector<std::string> GetCreoVersion(const Catalogue& catalogue) {
    std::string answer;
    // Silent call; an empty answer falls back to the known list, while a non-empty answer that
    // does not parse gives an empty list.
    Call(catalogue, "GetCreoVersion", {}, answer, false);
    if (answer.empty()) return KnownCreoVersions();
    return ReadCreoVersions(answer);
}

std::vector<std::string> KnownCreoVersions() {
    return {"ProE4.0", "ProE5.0", "Creo1.0", "Creo2.0", "Creo3.0", "Creo4.0",
            "Creo5.0", "Creo6.0", "Creo7.0", "Creo8.0", "Creo9.0", "Creo10.0"};
}

std::vector<std::string> ReadCreoVersions(const std::string& answer) {
    std::string utf8 = answer;
    support::AnsiToUtf8(utf8);
    utf8 = StandardEscapes(utf8);
    Json::Value root;
    std::vector<std::string> names;
    if (!ParseJson(utf8, root) || !root.isArray()) return names;
    // Walks the array from its last element to its first, so names come out in reverse order of
    // the answer.
    for (Json::ArrayIndex i = root.size(); i-- > 0;) {
        const Json::Value& element = root[i];
        if (!element.isObject()) continue;
        // The key is passed as a begin and end pair; the 16 is the length of creoversion_name.
        const Json::Value* name = element.find("creoversion_name", "creoversion_name" + 16);
        // A C string, like every catalogue text: it ends at its first NUL.
        if (name != nullptr && name->isString()) names.push_back(Gbk(name->asCString()));
    }
    return names;
}

std::string DownloadUrl(const CatalogAddress& address, int attachmentId) {
    // Same fixed query fields as a call but no MAC; for attachment 7 the URL ends in
    // &method=download&attachment_id=7.
    return ApiUrl(address) + "?" + FixedFields() +
           "&method=download&attachment_id=" + std::to_string(attachmentId);
}

}  // namespace catalog::CatalogApi
