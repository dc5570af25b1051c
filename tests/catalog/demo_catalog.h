#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/test_certificates.h"
#include "form_fields.h"     // catalogdemo::ParseFields, the server's own form decoder
#include "sample_catalog.h"  // catalogdemo:: sample data, for expected values

// A demo catalogue server (tools/catalog-demo) of the test's own, started on a
// free port of 127.0.0.1 when constructed and stopped when destroyed. The
// server is the Linux program on both systems (Wine starts it for Windows
// tests); the control requests are plain HTTP GETs.
namespace catalogtest {

using catalogdemo::Fields;
using catalogdemo::ParseFields;

// One request as the server received it, byte for byte.
struct RecordedRequest {
    std::string method;  // "POST", "GET"
    std::string target;  // the request target as sent: "/api/?apiversion=1.0&..."
    std::string body;    // the raw body
    std::vector<std::pair<std::string, std::string>> headers;

    std::string Path() const;   // target before '?'
    std::string Query() const;  // raw text after '?'
    // The value of a header (name without case), empty when absent.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
    // Decoded (%XX, '+') name/value pairs in their order.
    Fields QueryFields() const;
    Fields FormFields() const;
};

// What the server does wrong with the requests it matches (see catalog-demo's README).
struct Misbehaviour {
    std::string target = "any";  // "any", "api", "download", "page" or a method name
    int status = 0;
    int delayMs = 0;
    long long dropAfter = -1;
    bool noLength = false;
    std::optional<std::string> body;
    long long fillBytes = 0;
    std::string contentType;
    std::string location;  // a Location header, for redirects
    int chunkBytes = 0;
    int chunkDelayMs = 0;
    long long pauseAfter = -1;
    int pauseMs = 0;
    std::string proxyAuth;  // "user:password" a request in proxy form must give (else 407)
    std::optional<std::string> sha256;  // the records' plugin_sha256 instead ("": left out)
    int times = 0;                      // 0: until Reset
};

class DemoCatalog {
  public:
    // Throws std::runtime_error when the server does not start. With
    // `fillerPlugins`, the server adds its filler group of that many plug-ins
    // (catalog-demo --filler-plugins).
    explicit DemoCatalog(int fillerPlugins = 0);
    // The same catalogue over HTTPS as well, with this certificate (see
    // test_certificates.h); the control requests stay on plain HTTP.
    explicit DemoCatalog(const ServerCertificate& https);
    ~DemoCatalog();
    DemoCatalog(const DemoCatalog&) = delete;
    DemoCatalog& operator=(const DemoCatalog&) = delete;

    int port() const { return process_.port; }
    // The catalogue host text to point the tool at: "127.0.0.1:PORT".
    std::string host() const;
    // "http://127.0.0.1:PORT"
    std::string baseUrl() const;
    // With HTTPS: its port, reached as localhost (the name the test
    // certificates are made out to).
    int httpsPort() const { return process_.httpsPort; }

    std::vector<RecordedRequest> Requests() const;
    void ClearRequests();
    void Misbehave(const Misbehaviour& rule);
    void Reset();  // ends every misbehaviour
    // The feedback received: one JSON object per line, UTF-8.
    std::string Questions() const;

    // The archives the server hands out (built with the server).
    static std::filesystem::path ArchiveFolder();
    static std::filesystem::path ArchivePath(int attachmentId);

  private:
    // The running server: its port and what the system knows it by.
    struct Process {
        int port = 0;
        int httpsPort = 0;  // 0: no HTTPS
        long long id = -1;
    };
    // Each system starts and stops the server its own way, with HTTPS when
    // `https` is given; Start throws std::runtime_error when the server does
    // not come up.
    static Process Start(int fillerPlugins, const ServerCertificate* https);
    static void Stop(const Process& process);

    std::string Control(const std::string& pathAndQuery) const;

    Process process_;
};

// The first value of `name` in `fields`, or nothing.
std::optional<std::string> FieldValue(const Fields& fields, std::string_view name);

}  // namespace catalogtest
