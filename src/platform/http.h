#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// HTTP and HTTPS requests with what the Windows internet functions give the
// tool: one request at a time, its status and headers, the body read piece by
// piece, a proxy with user name and password, and time-outs. An HTTPS server's
// certificate is always checked (its chain up to a root the system trusts, its
// dates and its name); a certificate that fails is a failure of the request,
// never passed over. Failures carry the error numbers of the Windows internet
// functions (12002 for a time-out, 12038 for a certificate of another name, ...).
namespace platform::http {

// Error numbers, as the Windows internet functions number them.
inline constexpr std::uint32_t kErrorTimeout = 12002;
inline constexpr std::uint32_t kErrorInternal = 12004;
inline constexpr std::uint32_t kErrorInvalidUrl = 12005;
inline constexpr std::uint32_t kErrorNameNotResolved = 12007;
inline constexpr std::uint32_t kErrorCannotConnect = 12029;
inline constexpr std::uint32_t kErrorConnectionAborted = 12030;
inline constexpr std::uint32_t kErrorConnectionReset = 12031;
inline constexpr std::uint32_t kErrorInvalidServerResponse = 12152;
inline constexpr std::uint32_t kErrorRedirectFailed = 12156;

// The secure connection failed: the server's certificate was refused, or no
// secure channel could be set up.
inline constexpr std::uint32_t kErrorCertificateDate = 12037;       // expired or not yet valid
inline constexpr std::uint32_t kErrorCertificateName = 12038;       // made out to another name
inline constexpr std::uint32_t kErrorClientCertificate = 12044;     // the server wants one of ours
inline constexpr std::uint32_t kErrorCertificateAuthority = 12045;  // issuer not trusted
inline constexpr std::uint32_t kErrorCertificateErrors = 12055;     // several of these at once
inline constexpr std::uint32_t kErrorCertificateNoRevocation = 12056;
inline constexpr std::uint32_t kErrorCertificateRevocationFailed = 12057;
inline constexpr std::uint32_t kErrorSecureChannel = 12157;
inline constexpr std::uint32_t kErrorCertificateInvalid = 12169;
inline constexpr std::uint32_t kErrorCertificateRevoked = 12170;

// Whether `error` is one of the secure connection's failures above.
bool IsSecureConnectionError(std::uint32_t error);

// The system's text for one of these error numbers (GBK).
std::string ErrorText(std::uint32_t error);

// The parts of an "http://host[:port]/path?query" or "https://..." URL, the
// scheme in any letter case. `object` is the path and query, "/" when the URL
// names none, and always begins with '/' ("http://h?x=1" gives "/?x=1"). The
// port is 80 for http and 443 for https when the URL names none.
struct UrlParts {
    std::string host;
    std::uint16_t port = 80;
    std::string object;
    bool secure = false;  // https

    bool operator==(const UrlParts&) const = default;
};

// The parts of `url`; nothing when it is no such URL: another scheme, no host,
// or a port that is not a decimal number from 1 to 65535. Every request splits
// its URL by this rule (Send fails with kErrorInvalidUrl where it gives nothing).
std::optional<UrlParts> SplitUrl(std::string_view url);

struct Proxy {
    std::string server;  // "host:port"
    std::string user;    // empty: none
    std::string password;
};

struct RequestOptions {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;             // "http[s]://host[:port]/path?query", bytes as they go on the wire
    std::vector<std::string> headers;  // "Name: value" lines, sent as given
    std::string body;                  // sent with POST
    std::optional<Proxy> proxy;        // none: a direct connection
    // Redirects of an https request stay on https.
    bool followRedirects = false;
    // Longest time without any data received (or sent), once connected,
    // before the request fails with kErrorTimeout; 0: no limit. Time the
    // caller spends between two reads does not count. Connecting keeps the
    // library's own time-out.
    int receiveTimeoutMs = 0;
    int sendTimeoutMs = 0;
};

// One request. Send starts it and returns once the answer's status line and
// headers are in (after redirects, when they are followed); Read then streams
// the body.
class Request {
  public:
    explicit Request(RequestOptions options);
    ~Request();
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    // False on a transport failure (see Error).
    bool Send();
    // The answer's status code; 0 before an answer arrived.
    std::uint32_t StatusCode() const;
    // A header of the answer (name without case), or nothing when absent.
    std::optional<std::string> Header(std::string_view name) const;
    // Up to `size` bytes of the body, returned as soon as any has arrived; 0 at
    // its end; -1 on a failure (see Error).
    // A body that ends before its announced length, or a broken chunked body,
    // is a failure, not an end.
    std::ptrdiff_t Read(char* buffer, std::size_t size);
    // The error number of the last failure; 0 when there was none.
    std::uint32_t Error() const;
    // The system's own words for the last failure (GBK, one line): the
    // message table of the Windows internet functions, or libcurl's text,
    // which may name the address it tried; empty when there was none.
    std::string ErrorDescription() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Tests of the libcurl build only: from now on, trust the certificate
// authorities of the PEM file `caFile` instead of the system's (empty: the
// system's again). Nothing a user sets reaches it. The Windows build has no
// such seam: its tests add their authority to the system's root store.
void TrustOnlyForTesting(std::string caFile);

}  // namespace platform::http
