/*
 * Serves a fake catalogue through cpp-httplib. Each /api/ or exhibition request first takes a
 * misbehaviour rule from the shared table, may be refused as an unauthenticated proxy, is then
 * recorded, and gets an Answer from the catalogue, download or page code; Deliver then applies the
 * rule's overrides and streaming faults. State holds the plain server, the optional HTTPS server
 * with the same routes, the rule table, and the request and question logs guarded by logMutex, so
 * both listeners share one catalogue. Bind, and optionally BindHttps, must come before Serve; Stop
 * or /control/shutdown ends both listeners.
 */
#include "demo_server.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "form_fields.h"
#include "json_text.h"
#include "misbehaviour.h"
#include "pages.h"
#include "proxy_auth.h"
#include "sample_catalog.h"

namespace catalogdemo {
namespace {

// The fixed fields every request of the tool carries in its query.
const Fields kFixedFields = {
    {"apiversion", "1.0"},
    {"appid", "5E2A9F30-41B7-4C6D-A8E1-3B9C6D2F0A74"},
    {"appkey", "A3C2DBDFE0B5E92D91C25C7B3401F732"},
    {"appversion", "1.0.0.8"},
    {"appbit", "32"},
};

const char kJsonType[] = "text/html; charset=utf-8";

// Handlers build an Answer and only Deliver turns it into the httplib::Response, so a rule can
// still rewrite status, body, type and disposition before anything is sent.
struct Answer {
    int status = 200;
    std::string contentType = kJsonType;
    std::string body;
    std::string disposition;  // Content-Disposition, when not empty
};

Answer TextAnswer(int status, std::string body) {
    return {status, "text/html; charset=utf-8", std::move(body), ""};
}

// A copy of a request kept for /control/requests, with the headers in httplib's iteration order.
struct RecordedRequest {
    std::string method;
    std::string target;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// The text after the first '?', or empty when there is none: "/api/?method=search&key=a" gives
// "method=search&key=a".
std::string Query(const std::string& target) {
    const std::size_t mark = target.find('?');
    return mark == std::string::npos ? "" : target.substr(mark + 1);
}

// A missing field and non-numeric text both give 0, so "abc" and an absent key look the same to
// the lookups that use this.
int Int(const std::string* text) { return text ? std::atoi(text->c_str()) : 0; }

// An absent field and an empty one both give "".
std::string FieldOr(const Fields& fields, std::string_view name) {
    const std::string* value = FindField(fields, name);
    return value ? *value : "";
}

// The records as JSON, their plugin_sha256 replaced by `sha256` when it is
// given (an empty one: the key left out).
std::string RecordsAnswer(std::vector<Record> records, const std::optional<std::string>& sha256) {
    // The records are taken by value, so the caller's copy is untouched; every plugin_sha256 pair
    // is removed first, and a non-empty replacement is appended, so it ends up as the record's
    // last field.
    if (sha256) {
        for (Record& record : records) {
            std::erase_if(record, [](const auto& field) { return field.first == "plugin_sha256"; });
            if (!sha256->empty()) record.emplace_back("plugin_sha256", *sha256);
        }
    }
    return RecordsToJson(records);
}

}  // namespace

struct DemoServer::State {
    ServerOptions options;
    httplib::Server server;
    // Set only by a BindHttps that bound its port; Serve and StopServing use it only when it is
    // there.
    std::unique_ptr<httplib::SSLServer> secureServer;  // with HTTPS only
    MisbehaviourTable misbehaviour;
    // Guards requests, questions and the appends to both log files, because httplib runs handlers
    // on several threads.
    std::mutex logMutex;
    std::vector<RecordedRequest> requests;
    std::string questions;

    // The copy is made before the lock is taken, so only the append and the file write are
    // serialised; the log file is opened in append mode per request and the body line is written
    // only when the body is not empty.
    void Record(const httplib::Request& req) {
        RecordedRequest recorded{req.method, req.target, req.body, {}};
        for (const auto& header : req.headers) recorded.headers.push_back(header);
        std::lock_guard lock(logMutex);
        if (!options.logFolder.empty()) {
            std::ofstream log(std::filesystem::path(options.logFolder) / "requests.log",
                              std::ios::app | std::ios::binary);
            log << req.method << ' ' << req.target << '\n';
            if (!req.body.empty()) log << "  " << req.body << '\n';
        }
        requests.push_back(std::move(recorded));
    }

    // One JSON object per line, with the form fields in their order and duplicates kept as
    // repeated keys: "name=a&text=b" gives {"name":"a","text":"b"}. Because line starts as "{", a
    // length above 1 means a pair is already written.
    void LogQuestion(const Fields& form) {
        std::string line = "{";
        for (const auto& [name, value] : form) {
            if (line.size() > 1) line += ",";
            line += JsonString(name) + ":" + JsonString(value);
        }
        line += "}\n";
        std::lock_guard lock(logMutex);
        questions += line;
        if (!options.logFolder.empty()) {
            std::ofstream log(std::filesystem::path(options.logFolder) / "questions.log",
                              std::ios::app | std::ios::binary);
            log << line;
        }
    }

    // Target, body and header bytes are written as hex, so any bytes survive the JSON: a target
    // "/a" becomes "2f61".
    std::string RequestsJson() {
        std::lock_guard lock(logMutex);
        std::string out = "[";
        for (const RecordedRequest& r : requests) {
            if (out.size() > 1) out += ",\n";
            out += "{\"method\":" + JsonString(r.method) + ",\"target_hex\":\"" + Hex(r.target) +
                   "\",\"body_hex\":\"" + Hex(r.body) + "\",\"headers\":[";
            for (std::size_t i = 0; i < r.headers.size(); ++i) {
                if (i > 0) out += ",";
                out += "[\"" + Hex(r.headers[i].first) + "\",\"" + Hex(r.headers[i].second) + "\"]";
            }
            out += "]}";
        }
        return out + "]";
    }

    // ---- the catalogue -----------------------------------------------------

    static bool HasFixedFields(const Fields& query, bool withMac) {
        for (const auto& [name, value] : kFixedFields)
            if (FieldOr(query, name) != value) return false;
        return !withMac || FindField(query, "mac") != nullptr;
    }

    Answer CatalogueMethod(const std::string& method, const Fields& form,
                           const std::optional<std::string>& sha256) {
        // Any instance_bit other than "32", a missing one included, counts as 64.
        const int bit = FieldOr(form, "instance_bit") == "32" ? 32 : 64;
        const std::string creoversion = FieldOr(form, "instance_creoversion");
        // Only the record-returning methods apply the sha256 override; GetCreoVersion ignores it,
        // love and question answer "[]" after their side effect, and any other name gets 400.
        if (method == "search")
            return TextAnswer(
                200, RecordsAnswer(SearchRecords(bit, creoversion, FieldOr(form, "key")), sha256));
        if (method == "GetQunByID")
            return TextAnswer(
                200,
                RecordsAnswer(GroupRecords(Int(FindField(form, "key")), bit, creoversion), sha256));
        if (method == "GetInstanceByID")
            return TextAnswer(200, RecordsAnswer(InstanceRecords(Int(FindField(form, "key")),
                                                                 FieldOr(form, "instance_type"),
                                                                 bit, creoversion),
                                                 sha256));
        if (method == "GetCreoVersion")
            return TextAnswer(200, CreoVersionsToJson(CreoVersionsNewestFirst()));
        if (method == "love") {
            Love(Int(FindField(form, "plugin_id")));
            return TextAnswer(200, "[]");
        }
        if (method == "question") {
            LogQuestion(form);
            return TextAnswer(200, "[]");
        }
        return TextAnswer(400, "unknown method");
    }

    // The attachment id maps to a file under archiveFolder, which is read whole into memory; an
    // unknown id or an unreadable file gives 404, and the Content-Disposition names the stored
    // file.
    Answer Download(const Fields& query) {
        const int id = Int(FindField(query, "attachment_id"));
        const Attachment* attachment = FindAttachment(id);
        if (attachment == nullptr) return TextAnswer(404, "no such attachment");
        std::ifstream in(std::filesystem::path(options.archiveFolder) / attachment->file,
                         std::ios::binary);
        if (!in) return TextAnswer(404, "archive missing");
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return {200, "application/octet-stream", std::move(bytes),
                "attachment; filename=\"" + attachment->file + "\""};
    }

    // qun_id takes precedence over plugin_id when both are given, and the status is 200 only when
    // the chosen page function reports the id was found.
    static Answer Exhibition(const Fields& query) {
        std::string html;
        bool found = false;
        if (const std::string* qun = FindField(query, "qun_id"))
            found = GroupPage(std::atoi(qun->c_str()), html);
        else if (const std::string* plugin = FindField(query, "plugin_id"))
            found = PluginPage(std::atoi(plugin->c_str()), html);
        else
            PluginPage(0, html);
        return TextAnswer(found ? 200 : 404, html);
    }

    // ---- delivery, with the misbehaviour asked for --------------------------

    static void Deliver(httplib::Response& res, Answer answer,
                        const std::optional<Misbehaviour>& rule) {
        // A status override replaces the body with a generated page and drops the disposition
        // first, so a body, fillBytes or contentType in the same rule still takes effect after it;
        // fillBytes comes after body and wins over it, e.g. fillBytes 5 gives "xxxxx".
        if (rule && rule->status != 0) {
            answer.status = rule->status;
            answer.contentType = "text/html; charset=utf-8";
            answer.body = "<html><body>status " + std::to_string(rule->status) + "</body></html>";
            answer.disposition.clear();
        }
        if (rule && rule->body) answer.body = *rule->body;
        if (rule && rule->fillBytes > 0)
            answer.body.assign(static_cast<std::size_t>(rule->fillBytes), 'x');
        if (rule && !rule->contentType.empty()) answer.contentType = rule->contentType;

        res.status = answer.status;
        if (rule && !rule->location.empty()) res.set_header("Location", rule->location);
        if (!answer.disposition.empty()) res.set_header("Content-Disposition", answer.disposition);
        // With no streaming fault asked for, the whole body is handed to set_content in one piece.
        const bool plain =
            !rule || (!rule->noLength && rule->dropAfter < 0 && rule->chunkBytes <= 0 &&
                      rule->chunkDelayMs <= 0 && rule->pauseAfter < 0);
        if (plain) {
            res.set_content(answer.body, answer.contentType.c_str());
            return;
        }
        // The body is shared because the provider lambdas are stored in the response and run after
        // Deliver has returned.
        auto body = std::make_shared<std::string>(std::move(answer.body));
        const std::size_t chunk = rule->chunkBytes > 0 ? rule->chunkBytes : 4096;
        const long long dropAfter = rule->dropAfter;
        const int pauseMs = rule->chunkDelayMs;
        const long long stallAfter = rule->pauseAfter;
        const int stallMs = rule->pauseMs;
        // Each call writes from offset up to the nearest of offset+chunk, dropAfter and the stall
        // point. Body 10000, chunk 4096, dropAfter 5000: the first call writes 0..4096, the second
        // cuts 8192 to 5000, writes 904 bytes, then returns false because 5000 < 10000, which ends
        // the response mid-body.
        auto writePiece = [body, chunk, dropAfter, pauseMs, stallAfter, stallMs](
                              std::size_t offset, httplib::DataSink& sink) {
            std::size_t end = std::min(body->size(), offset + chunk);
            if (dropAfter >= 0 && end > static_cast<std::size_t>(dropAfter))
                end = static_cast<std::size_t>(dropAfter);
            // One stall, right after the byte it is announced for.
            const bool stall = stallAfter >= 0 && offset < static_cast<std::size_t>(stallAfter) &&
                               end >= static_cast<std::size_t>(stallAfter);
            // Stall at 100 with chunk 4096: the first call stops at byte 100 and sleeps stallMs;
            // the next call starts at offset 100, fails offset < stallAfter, and so never stalls
            // again.
            if (stall) end = static_cast<std::size_t>(stallAfter);
            // A failed write means the client can no longer be written to, so the provider stops.
            if (end > offset && !sink.write(body->data() + offset, end - offset)) return false;
            if (dropAfter >= 0 && end >= static_cast<std::size_t>(dropAfter) && end < body->size())
                return false;  // drop the connection mid-body
            if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            if (stall) std::this_thread::sleep_for(std::chrono::milliseconds(stallMs));
            return true;
        };
        // Without a length the response is sent in chunked encoding and sink.done ends it once
        // every byte is written; otherwise the declared Content-Length is the full body size even
        // when dropAfter cuts the body short.
        if (rule->noLength) {
            res.set_chunked_content_provider(
                answer.contentType,
                [body, writePiece](std::size_t offset, httplib::DataSink& sink) {
                    if (offset >= body->size()) {
                        sink.done();
                        return true;
                    }
                    return writePiece(offset, sink);
                });
        } else {
            res.set_content_provider(
                body->size(), answer.contentType,
                [writePiece](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    return writePiece(offset, sink);
                });
        }
    }

    // As a proxy that wants credentials, refuses a request in proxy form that
    // lacks them, before passing anything on: a refused request is not recorded.
    static bool RefusedAsProxy(const httplib::Request& req, httplib::Response& res,
                               const std::optional<Misbehaviour>& rule) {
        // Applies only when the rule names proxy credentials and the target is in proxy form;
        // otherwise, or when the Proxy-Authorization header carries those credentials, the request
        // goes on.
        if (!rule || rule->proxyAuth.empty() || !IsProxyForm(req.target)) return false;
        if (GivesBasicCredentials(req.get_header_value("Proxy-Authorization"), rule->proxyAuth))
            return false;
        res.status = 407;
        res.set_header("Proxy-Authenticate", BasicChallenge());
        res.set_content("<html><body>proxy authentication required</body></html>",
                        "text/html; charset=utf-8");
        return true;
    }

    void HandleApi(const httplib::Request& req, httplib::Response& res) {
        // The method comes from the form for POST and from the query for GET, but the fixed fields
        // are always checked in the query, even for POST; a method of download takes "download"
        // rules, and any other takes "api" rules.
        const Fields query = ParseFields(Query(req.target));
        const bool post = req.method == "POST";
        const Fields form = post ? ParseFields(req.body) : Fields{};
        const std::string method = FieldOr(post ? form : query, "method");
        const std::string kind = method == "download" ? "download" : "api";
        const std::optional<Misbehaviour> rule = misbehaviour.Take(kind, method);
        if (RefusedAsProxy(req, res, rule)) return;
        Record(req);
        // The delay comes after recording, so a slow answer is already listed in /control/requests
        // while it waits.
        if (rule && rule->delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(rule->delayMs));

        Answer answer;
        // The checks run in this order: missing fixed fields give 403 before anything else,
        // download is served only for GET, other methods only for POST, and any other GET gets
        // 405; a POST naming download reaches CatalogueMethod and gets 400.
        if (!HasFixedFields(query, post))
            answer = TextAnswer(403, "invalid application");
        else if (method == "download" && !post)
            answer = Download(query);
        else if (post)
            answer = CatalogueMethod(method, form, rule ? rule->sha256 : std::nullopt);
        else
            answer = TextAnswer(405, "catalogue methods are POST requests");
        Deliver(res, std::move(answer), rule);
    }

    // Page requests take rules of kind "page" with an empty method name.
    void HandlePage(const httplib::Request& req, httplib::Response& res) {
        const std::optional<Misbehaviour> rule = misbehaviour.Take("page", "");
        if (RefusedAsProxy(req, res, rule)) return;
        Record(req);
        if (rule && rule->delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(rule->delayMs));
        Deliver(res, Exhibition(ParseFields(Query(req.target))), rule);
    }

    void StopServing() {
        server.stop();
        if (secureServer) secureServer->stop();
    }

    void InstallRoutes(httplib::Server& http) {
        auto api = [this](const httplib::Request& req, httplib::Response& res) {
            HandleApi(req, res);
        };
        // A request through a proxy names the server in its target
        // ("http://host:port/api/"); the catalogue then acts as that proxy, so
        // a tool configured with a proxy on this port reaches it whatever host
        // it was built for.
        const std::string absolute = "(?:http://[^/]+)?";
        // The optional prefix lets the same handlers answer origin-form and proxy-form targets,
        // and "/api/?" takes the path with or without its final slash.
        http.Post(absolute + "/api/?", api);
        http.Get(absolute + "/api/?", api);
        http.Get(
            absolute + "/api/exhibition\\.php",
            [this](const httplib::Request& req, httplib::Response& res) { HandlePage(req, res); });

        // Each control path is registered for both GET and POST without the proxy prefix, so a
        // control request in proxy form matches no route; http is captured by reference only for
        // these registrations.
        auto control = [&http](const std::string& path, auto handler) {
            http.Get(path, handler);
            http.Post(path, handler);
        };
        control("/control/misbehave", [this](const httplib::Request& req, httplib::Response& res) {
            // req.params holds the query parameters together with any form-encoded body fields.
            misbehaviour.Add(ParseMisbehaviour(req.params));
            res.set_content("ok\n", "text/plain");
        });
        control("/control/reset", [this](const httplib::Request&, httplib::Response& res) {
            misbehaviour.Clear();
            res.set_content("ok\n", "text/plain");
        });
        control("/control/requests", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(RequestsJson(), "application/json");
        });
        control("/control/clear", [this](const httplib::Request&, httplib::Response& res) {
            // These handlers take logMutex themselves because the fields are shared with the
            // request handlers.
            std::lock_guard lock(logMutex);
            requests.clear();
            res.set_content("ok\n", "text/plain");
        });
        control("/control/questions", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(logMutex);
            res.set_content(questions, "text/plain; charset=utf-8");
        });
        control("/control/shutdown", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content("bye\n", "text/plain");
            // Stopping on a detached thread lets this handler return, so its "bye" answer can be
            // written while the listeners stop.
            std::thread([this] { StopServing(); }).detach();
        });
    }
};

// The plain server gets its routes here; the HTTPS server gets the same routes only in BindHttps.
DemoServer::DemoServer(ServerOptions options) : state_(std::make_unique<State>()) {
    state_->options = std::move(options);
    SetArchiveFolder(state_->options.archiveFolder);
    state_->InstallRoutes(state_->server);
}

DemoServer::~DemoServer() = default;

int DemoServer::Bind() {
    // With port 0 the port httplib chose is returned; otherwise the configured port, or -1 when it
    // cannot be bound.
    if (state_->options.port == 0) return state_->server.bind_to_any_port("127.0.0.1");
    return state_->server.bind_to_port("127.0.0.1", state_->options.port) ? state_->options.port
                                                                          : -1;
}

int DemoServer::BindHttps() {
    const ServerOptions& options = state_->options;
    auto secure = std::make_unique<httplib::SSLServer>(options.certificateFile.c_str(),
                                                       options.keyFile.c_str());
    // The server is not valid when the certificate or key cannot be loaded.
    if (!secure->is_valid()) return -1;
    state_->InstallRoutes(*secure);
    const int port =
        options.httpsPort == 0
            ? secure->bind_to_any_port("127.0.0.1")
            : (secure->bind_to_port("127.0.0.1", options.httpsPort) ? options.httpsPort : -1);
    // The server is kept only after a successful bind, so Serve starts HTTPS only when a port is
    // held.
    if (port > 0) state_->secureServer = std::move(secure);
    return port;
}

// The HTTPS server listens on its own thread and the plain one on this thread; after the plain one
// returns, this waits until the HTTPS server runs or has already ended, then stops it and joins.
// secureEnded stops the wait from spinning forever when the HTTPS listen returns without ever
// running.
void DemoServer::Serve() {
    if (!state_->secureServer) {
        state_->server.listen_after_bind();
        return;
    }
    httplib::SSLServer& secureServer = *state_->secureServer;
    std::atomic<bool> secureEnded{false};
    std::thread secure([&] {
        secureServer.listen_after_bind();
        secureEnded = true;
    });
    state_->server.listen_after_bind();
    // A stop that came before the HTTPS server was running did not reach it.
    while (!secureEnded && !secureServer.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    secureServer.stop();
    secure.join();
}

void DemoServer::Stop() { state_->StopServing(); }

}  // namespace catalogdemo
