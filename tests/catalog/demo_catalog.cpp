#include "catalog/demo_catalog.h"

#include <httplib.h>
#include <json/json.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace catalogtest {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(HexValue(hex[i]) * 16 + HexValue(hex[i + 1]));
    return bytes;
}

std::string PercentEncode(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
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

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Reads the server's first output line, which names its port.
int ReadPort(int fd) {
    std::string line;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n') line += c;
    const std::size_t colon = line.rfind(':');
    if (colon == std::string::npos) return 0;
    return std::atoi(line.c_str() + colon + 1);
}

}  // namespace

std::string RecordedRequest::Path() const { return target.substr(0, target.find('?')); }

std::string RecordedRequest::Query() const {
    const std::size_t mark = target.find('?');
    return mark == std::string::npos ? "" : target.substr(mark + 1);
}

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

std::optional<std::string> FieldValue(const Fields& fields, std::string_view name) {
    for (const auto& field : fields)
        if (field.first == name) return field.second;
    return std::nullopt;
}

DemoCatalog::DemoCatalog() {
    std::string folder = (std::filesystem::temp_directory_path() / "qvx-catalog-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    logFolder_ = folder;
    catalogdemo::SetArchiveFolder(ArchiveFolder().string());

    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::string exe = CATALOG_DEMO_EXE;
    std::string logArg = logFolder_.string();
    char portFlag[] = "--port", zero[] = "0", logFlag[] = "--log-dir";
    char* argv[] = {exe.data(), portFlag, zero, logFlag, logArg.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + exe);
    }
    pid_ = pid;
    port_ = ReadPort(pipeFds[0]);
    close(pipeFds[0]);
    if (port_ <= 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        throw std::runtime_error("catalog-demo did not start");
    }
}

DemoCatalog::~DemoCatalog() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(logFolder_, ignored);
}

std::string DemoCatalog::host() const { return "127.0.0.1:" + std::to_string(port_); }
std::string DemoCatalog::baseUrl() const { return "http://" + host(); }

std::string DemoCatalog::Control(const std::string& pathAndQuery) const {
    httplib::Client client("127.0.0.1", port_);
    auto result = client.Get(pathAndQuery.c_str());
    if (!result || result->status != 200)
        throw std::runtime_error("catalog-demo control request failed: " + pathAndQuery);
    return result->body;
}

std::vector<RecordedRequest> DemoCatalog::Requests() const {
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    const std::string text = Control("/control/requests");
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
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
    if (rule.body) query += "&body=" + PercentEncode(*rule.body);
    if (!rule.contentType.empty()) query += "&content_type=" + PercentEncode(rule.contentType);
    if (!rule.location.empty()) query += "&location=" + PercentEncode(rule.location);
    Control(query);
}

void DemoCatalog::Reset() { Control("/control/reset"); }

std::string DemoCatalog::Questions() const { return Control("/control/questions"); }

std::filesystem::path DemoCatalog::ArchiveFolder() { return CATALOG_DEMO_ARCHIVE_DIR; }

std::filesystem::path DemoCatalog::ArchivePath(int attachmentId) {
    const catalogdemo::Attachment* attachment = catalogdemo::FindAttachment(attachmentId);
    return attachment ? ArchiveFolder() / attachment->file : std::filesystem::path();
}

}  // namespace catalogtest
