/*
 * Gives the tests a handle on the demo catalogue server process. The constructors point the sample
 * data at the shared archive folder and start the process, and every other call is a loopback GET
 * to one of its /control/ paths. Requests() turns the server's JSON request log back into
 * RecordedRequest values whose target, body and header bytes travel hex-encoded, so any byte
 * survives the JSON. Misbehave() sends one rule as a percent-encoded query, and RecordedRequest
 * splits its target at the first '?' and looks up headers ignoring ASCII case.
 */
#include "catalog/demo_catalog.h"

#include <json/json.h>

#include <cctype>
#include <memory>
#include <stdexcept>

#include "testsupport/loopback_http.h"
#include "testsupport/temp_dir.h"

namespace catalogtest {
namespace {

// Returns -1 for any character that is not a hex digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string FromHex(const std::string& hex) {
    std::string bytes;
    // Reads two digits per byte, high digit first, so "4a" gives 0x4a; an odd last digit is
    // ignored.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(HexValue(hex[i]) * 16 + HexValue(hex[i + 1]));
    return bytes;
}

std::string PercentEncode(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // Letters, digits, '-', '_' and '.' pass through. Every other byte, including each byte of
        // a multibyte character, becomes %XX in upper-case hex, so "a&b" gives a%26b and a space
        // gives %20.
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0xF];
        }
    }
    return out;
}

// Checks equal length first, then compares byte by byte after tolower, so Content-Type matches
// content-type.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// With no '?', find gives npos and substr keeps the whole target as the path.
std::string RecordedRequest::Path() const { return target.substr(0, target.find('?')); }

std::string RecordedRequest::Query() const {
    const std::size_t mark = target.find('?');
    return mark == std::string::npos ? "" : target.substr(mark + 1);
}

// The first header matching the name wins, and an absent header reads as empty, which is why
// HasHeader exists to tell absent from empty.
std::string RecordedRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (EqualsNoCase(key, name)) return value;
    return "";
}

bool RecordedRequest::HasHeader(std::string_view name) const {
    for (const auto& header : headers)
        if (EqualsNoCase(header.first, name)) return true;
    return false;
}

Fields RecordedRequest::QueryFields() const { return ParseFields(Query()); }
Fields RecordedRequest::FormFields() const { return ParseFields(body); }

// Returns the first field of that name, in order, or nullopt when there is none, so an empty value
// differs from a missing field.
std::optional<std::string> FieldValue(const Fields& fields, std::string_view name) {
    for (const auto& field : fields)
        if (field.first == name) return field.second;
    return std::nullopt;
}

DemoCatalog::DemoCatalog(int fillerPlugins) {
    // The expected values come from the same sample data, sized by the same archives.
    catalogdemo::SetArchiveFolder(ArchiveFolder().string());
    process_ = Start(fillerPlugins, nullptr);
}

DemoCatalog::DemoCatalog(const ServerCertificate& https) {
    catalogdemo::SetArchiveFolder(ArchiveFolder().string());
    process_ = Start(0, &https);
}

// Stops the process the constructor started.
DemoCatalog::~DemoCatalog() { Stop(process_); }

std::string DemoCatalog::host() const { return "127.0.0.1:" + std::to_string(port()); }
std::string DemoCatalog::baseUrl() const { return "http://" + host(); }

std::string DemoCatalog::Control(const std::string& pathAndQuery) const {
    const auto answer = testsupport::LoopbackGet(port(), pathAndQuery);
    // A missing answer or any status other than 200 throws, so a broken control path fails the
    // test instead of passing for an empty log.
    if (!answer || answer->status != 200)
        throw std::runtime_error("catalog-demo control request failed: " + pathAndQuery);
    return answer->body;
}

std::vector<RecordedRequest> DemoCatalog::Requests() const {
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    const std::string text = Control("/control/requests");
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // The log must parse as JSON; each element gives a method, a hex target, a hex body and a list
    // of hex name/value pairs.
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors))
        throw std::runtime_error("bad request log: " + errors);
    std::vector<RecordedRequest> requests;
    for (const Json::Value& item : root) {
        RecordedRequest request;
        request.method = item["method"].asString();
        request.target = FromHex(item["target_hex"].asString());
        request.body = FromHex(item["body_hex"].asString());
        for (const Json::Value& header : item["headers"])
            request.headers.emplace_back(FromHex(header[0].asString()),
                                         FromHex(header[1].asString()));
        requests.push_back(std::move(request));
    }
    return requests;
}

void DemoCatalog::ClearRequests() { Control("/control/clear"); }

void DemoCatalog::Misbehave(const Misbehaviour& rule) {
    // Every numeric field is sent each time, whatever its value.
    std::string query =
        "/control/misbehave?target=" + PercentEncode(rule.target) +
        "&status=" + std::to_string(rule.status) + "&delay_ms=" + std::to_string(rule.delayMs) +
        "&drop_after=" + std::to_string(rule.dropAfter) +
        "&no_length=" + (rule.noLength ? "1" : "0") +
        "&chunk_bytes=" + std::to_string(rule.chunkBytes) +
        "&chunk_delay_ms=" + std::to_string(rule.chunkDelayMs) +
        "&pause_after=" + std::to_string(rule.pauseAfter) +
        "&pause_ms=" + std::to_string(rule.pauseMs) +
        "&fill_bytes=" + std::to_string(rule.fillBytes) + "&times=" + std::to_string(rule.times);
    // The body is sent whenever the optional holds a value, so an empty body can be ordered; the
    // text fields after it are sent only when non-empty.
    if (rule.body) query += "&body=" + PercentEncode(*rule.body);
    if (!rule.contentType.empty()) query += "&content_type=" + PercentEncode(rule.contentType);
    if (!rule.location.empty()) query += "&location=" + PercentEncode(rule.location);
    if (!rule.proxyAuth.empty()) query += "&proxy_auth=" + PercentEncode(rule.proxyAuth);
    if (rule.sha256) query += "&sha256=" + PercentEncode(*rule.sha256);
    Control(query);
}

void DemoCatalog::Reset() { Control("/control/reset"); }

std::string DemoCatalog::Questions() const { return Control("/control/questions"); }

std::filesystem::path DemoCatalog::ArchiveFolder() {
    return testsupport::HostPath(testsupport::U8(CATALOG_DEMO_ARCHIVE_DIR)).make_preferred();
}

std::filesystem::path DemoCatalog::ArchivePath(int attachmentId) {
    const catalogdemo::Attachment* attachment = catalogdemo::FindAttachment(attachmentId);
    // An unknown attachment id gives an empty path rather than throwing.
    return attachment ? ArchiveFolder() / testsupport::HostPath(attachment->file)
                      : std::filesystem::path();
}

}  // namespace catalogtest
