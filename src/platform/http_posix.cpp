/*
 * Implements Request on libcurl. Each request owns one easy handle, driven through a multi handle
 * of its own, so Send and Read can advance the transfer in short steps through Pump instead of one
 * blocking call. libcurl's callbacks fill State: OnHeader parses the header block into status and
 * headers, OnBody appends to a buffer that Read drains, and OnProgress enforces the idle time-out.
 * Send must run once before Read; it pumps until the final header block is in, and Read pumps
 * again only when its buffer is empty. libcurl's results and OpenSSL's verdict are translated into
 * the WinINet error numbers of the header.
 */
#include "platform/http.h"

#include <curl/curl.h>
#include <openssl/x509_vfy.h>
#include <time.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <utility>

namespace platform::http {
namespace {

// The longest wait in curl_multi_poll per Pump, so control returns to libcurl, and to the idle
// check, at least this often even when no socket is ready.
constexpr int kPollMs = 100;

// curl_global_init must run once before any handle is made and is not thread safe; call_once makes
// the first Request do it and every later one skip it.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The testing CA file is shared by all requests and may be set from another thread, so every read
// and write of it goes through this mutex.
std::mutex trustMutex;
std::string trustedCaFileForTesting;

// Returns a copy, so Configure can use the path after the lock is released.
std::string TrustedCaFileForTesting() {
    std::lock_guard lock(trustMutex);
    return trustedCaFileForTesting;
}

// A certificate refused, by OpenSSL's verdict on its chain. A chain found
// wrong ends the handshake with OpenSSL's verdict; libcurl checks the name
// itself after the handshake and before it takes the verdict, which then
// stays at its starting value (1, "not checked"): that refusal is the name's.
std::uint32_t CertificateError(long verifyResult) {
    // X509_V_OK is 0, so this constant is 1. It and X509_V_OK both count as a name refusal:
    // verification failed while the chain itself was not found wrong.
    constexpr long kVerdictNotTaken = !X509_V_OK;
    switch (verifyResult) {
        case X509_V_OK:
        case kVerdictNotTaken:
        case X509_V_ERR_HOSTNAME_MISMATCH:
        case X509_V_ERR_IP_ADDRESS_MISMATCH:
            return kErrorCertificateName;
        case X509_V_ERR_CERT_NOT_YET_VALID:
        case X509_V_ERR_CERT_HAS_EXPIRED:
            return kErrorCertificateDate;
        case X509_V_ERR_CERT_REVOKED:
            return kErrorCertificateRevoked;
        // Every way of failing to reach a trusted root maps to the untrusted-issuer number;
        // verdicts not listed, such as a bad signature, fall to the generic invalid-certificate
        // number.
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
        case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        case X509_V_ERR_CERT_UNTRUSTED:
        case X509_V_ERR_INVALID_CA:
            return kErrorCertificateAuthority;
        default:
            return kErrorCertificateInvalid;
    }
}

// `verifyResult`: OpenSSL's verdict on the server's certificate chain.
std::uint32_t ErrorFromCurl(CURLcode code, long verifyResult) {
    // CURLE_OK gives 0, which Error reports as no failure; codes not listed become kErrorInternal,
    // so every failed result gives a nonzero number.
    switch (code) {
        case CURLE_OK:
            return 0;
        case CURLE_OPERATION_TIMEDOUT:
            return kErrorTimeout;
        case CURLE_COULDNT_CONNECT:
            return kErrorCannotConnect;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return kErrorNameNotResolved;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return kErrorInvalidUrl;
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
            return kErrorConnectionAborted;
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
            return kErrorConnectionReset;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING:
            return kErrorInvalidServerResponse;
        case CURLE_TOO_MANY_REDIRECTS:
            return kErrorRedirectFailed;
        // Only a failed peer verification consults the verdict, which Pump reads from the easy
        // handle after the transfer ends.
        case CURLE_PEER_FAILED_VERIFICATION:
            return CertificateError(verifyResult);
        case CURLE_SSL_CACERT_BADFILE:  // no trusted authority to check the chain against
        case CURLE_SSL_ISSUER_ERROR:
            return kErrorCertificateAuthority;
        case CURLE_SSL_INVALIDCERTSTATUS:
            return kErrorCertificateRevocationFailed;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CIPHER:
            return kErrorSecureChannel;
        default:
            return kErrorInternal;
    }
}

// Monotonic milliseconds, so changing the wall clock neither triggers nor delays the idle limit.
// Example: 5 s and 250000000 ns give 5250.
long long NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// ASCII case folding through unsigned char, since tolower of a negative char is undefined; unequal
// lengths fail before any character is compared.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Trailing CR and LF are cut too, because libcurl hands over each header line with its line
// ending: " 1\r\n" gives "1".
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

// Owned by Request through a unique_ptr whose target address libcurl keeps as callback data, so
// the State must stay where it is for as long as the handles live.
struct Request::State {
    RequestOptions options;
    // Configure adds easy to multi; the destructor removes it before either handle is cleaned up.
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    curl_slist* headerList = nullptr;
    bool started = false;
    // done and result are set once, by Pump, when libcurl reports the transfer finished or the
    // multi call fails; after that Pump does nothing.
    bool done = false;
    CURLcode result = CURLE_OK;
    std::uint32_t error = 0;

    // The header block being received, and whether the final one is complete.
    std::uint32_t status = 0;
    // Only the latest header block: a new status line clears it, so after followed redirects these
    // are the final answer's headers.
    std::vector<std::pair<std::string, std::string>> headers;
    bool headersDone = false;

    // Bytes from bodyPos onward have arrived but not yet been copied out by Read.
    std::string body;  // received, not yet read
    std::size_t bodyPos = 0;

    // The idle limit: the time of the last data seen (or of the caller's last
    // wait starting), the bytes moved so far, and whether the limit struck.
    long long lastActivityMs = 0;
    // The sum of downloaded and uploaded counts at the last progress call; a change in it means
    // data moved.
    curl_off_t movedBytes = 0;
    bool timedOut = false;
    bool connected = false;  // connecting has its own (the system's) time-out

    // Runs once the connection is made and before the request goes out. From here on the idle
    // limit counts, starting now.
    static int OnConnected(void* self, char*, char*, int, int) {
        static_cast<State*>(self)->connected = true;
        static_cast<State*>(self)->lastActivityMs = NowMs();
        return CURL_PREREQFUNC_OK;
    }

    // Called by libcurl throughout the transfer. Until connected, lastActivityMs is held at the
    // present, so time spent connecting never counts. Example: limit 5000, last activity at 10000,
    // now 15001: 5001 > 5000, so the transfer is aborted, and Pump then reports kErrorTimeout
    // instead of libcurl's abort code.
    static int OnProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t,
                          curl_off_t uploaded) {
        State* state = static_cast<State*>(self);
        const long long now = NowMs();
        if (!state->connected) state->lastActivityMs = now;
        if (downloaded + uploaded != state->movedBytes) {
            state->movedBytes = downloaded + uploaded;
            state->lastActivityMs = now;
        }
        if (state->IdleLimitMs() > 0 && now - state->lastActivityMs > state->IdleLimitMs()) {
            state->timedOut = true;
            return 1;  // ends the transfer
        }
        return 0;
    }

    // One limit for both directions, the larger of the two: send 1000 and receive 3000 give 3000.
    // Only a positive result is checked, so 0 or negative values for both mean no limit.
    int IdleLimitMs() const { return std::max(options.receiveTimeoutMs, options.sendTimeoutMs); }

    // Returning the full size tells libcurl the line was taken; any other value would abort the
    // transfer.
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        static_cast<State*>(self)->lastActivityMs = NowMs();
        static_cast<State*>(self)->HeaderLine(std::string_view(data, size * count));
        return size * count;
    }

    // Any body data means the header block before it was final, so headersDone is set here too.
    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        State* state = static_cast<State*>(self);
        state->lastActivityMs = NowMs();
        state->headersDone = true;
        // When Read has taken everything, the buffer restarts empty, so it holds only unread data
        // instead of the whole download.
        if (state->bodyPos == state->body.size()) {
            state->body.clear();
            state->bodyPos = 0;
        }
        state->body.append(data, size * count);
        return size * count;
    }

    // Status lines start a new block, a blank line ends it, other lines with a colon are kept as
    // name and value, and lines without a colon are dropped.
    void HeaderLine(std::string_view line) {
        // "HTTP/1.1 301 Moved" gives 301 through atoi on the text after the first space; a status
        // line with no space gives 0.
        if (line.rfind("HTTP/", 0) == 0) {
            headers.clear();
            const std::size_t blank = line.find(' ');
            status = blank == std::string_view::npos
                         ? 0
                         : static_cast<std::uint32_t>(
                               std::atoi(std::string(line.substr(blank + 1)).c_str()));
            return;
        }
        if (Trim(line).empty()) {
            // A block is final unless it answered with an interim 1xx, or it is a redirect libcurl
            // will follow, which needs a Location header. Example: "100 Continue" and then "200
            // OK" set headersDone only at the end of the 200 block.
            const bool interim = status < 200;
            const bool redirect = options.followRedirects && status >= 300 && status < 400 &&
                                  FindHeader("Location").has_value();
            if (!interim && !redirect) headersDone = true;
            return;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) return;
        headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                             std::string(Trim(line.substr(colon + 1))));
    }

    // Searches from the end, so the last of several headers with the same name wins.
    std::optional<std::string> FindHeader(std::string_view name) const {
        for (auto it = headers.rbegin(); it != headers.rend(); ++it)
            if (EqualsNoCase(it->first, name)) return it->second;
        return std::nullopt;
    }

    bool Configure() {
        const std::string trustedCaFile = TrustedCaFileForTesting();  // libcurl copies it
        easy = curl_easy_init();
        multi = curl_multi_init();
        // On failure, handles already made are left for the destructor to free.
        if (easy == nullptr || multi == nullptr) return false;
        for (const std::string& header : options.headers)
            headerList = curl_slist_append(headerList, header.c_str());
        // An empty Expect header keeps libcurl from sending "Expect: 100-continue" with a POST and
        // waiting for the server's go-ahead.
        headerList = curl_slist_append(headerList, "Expect:");

        bool ok = true;
        // Once any option fails, ok stays false and the && skips every later setopt; Configure
        // then fails without saying which option it was.
        auto set = [&](CURLoption option, auto value) {
            ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
        };
        set(CURLOPT_URL, options.url.c_str());
        // An https request is never redirected to plain http.
        const bool secure = SplitUrl(options.url).value_or(UrlParts{}).secure;
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        // The server's certificate: its chain up to an authority of the
        // system's store, and its name.
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        // Only the test seam replaces the system's store: the given PEM file is used, and the CA
        // directory is cleared so the system's certificates are not consulted as well.
        if (!trustedCaFile.empty()) {
            set(CURLOPT_CAINFO, trustedCaFile.c_str());
            set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
        }
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
        set(CURLOPT_HTTPHEADER, headerList);
        set(CURLOPT_HEADERFUNCTION, &State::OnHeader);
        set(CURLOPT_HEADERDATA, this);
        set(CURLOPT_WRITEFUNCTION, &State::OnBody);
        set(CURLOPT_WRITEDATA, this);
        set(CURLOPT_FOLLOWLOCATION, options.followRedirects ? 1L : 0L);
        set(CURLOPT_MAXREDIRS, 10L);
        // Any method other than POST is sent as GET, with no body. The size is set before
        // COPYPOSTFIELDS, so libcurl copies exactly that many bytes, zero bytes included, instead
        // of stopping at the first zero.
        if (options.method == "POST") {
            set(CURLOPT_POST, 1L);
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.body.size()));
            set(CURLOPT_COPYPOSTFIELDS, options.body.c_str());
        } else {
            set(CURLOPT_HTTPGET, 1L);
        }
        // An explicit empty proxy also keeps libcurl from taking one from the
        // environment: the settings given are the only ones.
        if (options.proxy) {
            // The proxy is reached over plain http with basic authentication; user name and
            // password are set only when they are not empty.
            const std::string proxyUrl = "http://" + options.proxy->server;
            set(CURLOPT_PROXY, proxyUrl.c_str());
            set(CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
            if (!options.proxy->user.empty())
                set(CURLOPT_PROXYUSERNAME, options.proxy->user.c_str());
            if (!options.proxy->password.empty())
                set(CURLOPT_PROXYPASSWORD, options.proxy->password.c_str());
        } else {
            set(CURLOPT_PROXY, "");
        }
        // No data for the time-out ends the request (checked by OnProgress).
        set(CURLOPT_NOPROGRESS, 0L);
        set(CURLOPT_XFERINFOFUNCTION, &State::OnProgress);
        set(CURLOPT_XFERINFODATA, this);
        set(CURLOPT_PREREQFUNCTION, &State::OnConnected);
        set(CURLOPT_PREREQDATA, this);
        // The easy handle joins the multi handle last, once every option is in place; nothing is
        // sent until the first Pump.
        return ok && curl_multi_add_handle(multi, easy) == CURLM_OK;
    }

    // Runs the transfer a little; false when it has ended.
    bool Pump() {
        if (done) return false;
        int running = 0;
        // Does whatever is ready without blocking; every callback above runs inside this call.
        CURLMcode code = curl_multi_perform(multi, &running);
        int pending = 0;
        // Drains all pending messages; a done message records libcurl's result for this one
        // transfer.
        while (CURLMsg* message = curl_multi_info_read(multi, &pending)) {
            if (message->msg == CURLMSG_DONE) {
                done = true;
                result = message->data.result;
            }
        }
        // A failure of the multi handle with no done message still ends the transfer, so callers
        // stop pumping.
        if (code != CURLM_OK && !done) {
            done = true;
            result = CURLE_FAILED_INIT;
        }
        if (done) {
            // The verdict stays OK when it cannot be read.
            long verifyResult = X509_V_OK;
            curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
            // A transfer ended by OnProgress reports kErrorTimeout, whatever code libcurl gave the
            // abort.
            error = timedOut ? kErrorTimeout : ErrorFromCurl(result, verifyResult);
            // A successful transfer with no final header block recognised still counts as having
            // headers, so Send returns true.
            if (result == CURLE_OK && !headersDone) headersDone = true;
            return false;
        }
        // Waits up to kPollMs for socket activity, and only while the transfer still runs.
        if (running > 0) curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
        return true;
    }
};

// Only keeps the options; nothing touches the network before Send.
Request::Request(RequestOptions options) : state_(std::make_unique<State>()) {
    GlobalInit();
    state_->options = std::move(options);
}

// The easy handle leaves the multi handle before either is cleaned up, and the header list it
// points to is freed only after it is gone. The null handles of a request never sent are skipped.
Request::~Request() {
    if (state_->multi != nullptr && state_->easy != nullptr)
        curl_multi_remove_handle(state_->multi, state_->easy);
    if (state_->easy != nullptr) curl_easy_cleanup(state_->easy);
    if (state_->multi != nullptr) curl_multi_cleanup(state_->multi);
    curl_slist_free_all(state_->headerList);
}

// Runs at most once: a second call returns false and leaves error as it was. The URL is checked by
// the same SplitUrl rule the Windows build uses before libcurl ever sees it.
bool Request::Send() {
    if (state_->started) return false;
    state_->started = true;
    // The idle clock starts now; OnProgress keeps it current until the connection is made.
    state_->lastActivityMs = NowMs();
    if (!SplitUrl(state_->options.url)) {
        state_->done = true;
        state_->error = kErrorInvalidUrl;
        return false;
    }
    if (!state_->Configure()) {
        state_->done = true;
        state_->error = kErrorInternal;
        return false;
    }
    // Pumps until the final headers are in or the transfer ends; an end before any headers leaves
    // Pump's error set and returns false.
    while (!state_->headersDone && state_->Pump()) {
    }
    if (!state_->headersDone) return false;
    return true;
}

// The status stays hidden until the final block is complete, so an interim or redirect status
// never shows.
std::uint32_t Request::StatusCode() const { return state_->headersDone ? state_->status : 0; }

std::optional<std::string> Request::Header(std::string_view name) const {
    return state_->FindHeader(name);
}

// Pumps only once the buffer is drained, so data already received is handed out even after a
// failure; once the buffer is drained, the stored result decides between end (0) and failure (-1).
// Example: a 10-byte buffer with 25 bytes held gives 10, 10, 5, and only then pumps.
std::ptrdiff_t Request::Read(char* buffer, std::size_t size) {
    // Before Send, or with a zero size, nothing is read and the result is 0.
    if (!state_->started || size == 0) return 0;
    state_->lastActivityMs = NowMs();  // time spent by the caller is not idle time
    while (state_->bodyPos == state_->body.size() && state_->Pump()) {
    }
    const std::size_t available = state_->body.size() - state_->bodyPos;
    if (available == 0) return state_->result == CURLE_OK ? 0 : -1;
    const std::size_t count = std::min(size, available);
    std::memcpy(buffer, state_->body.data() + state_->bodyPos, count);
    state_->bodyPos += count;
    return static_cast<std::ptrdiff_t>(count);
}

std::uint32_t Request::Error() const { return state_->error; }

std::string Request::ErrorDescription() const {
    if (state_->error == 0) return {};
    // libcurl's words for its result (ASCII, the same in GBK); the timings
    // of its error buffer would make every failure's text a new one.
    return curl_easy_strerror(state_->timedOut ? CURLE_OPERATION_TIMEDOUT : state_->result);
}

// Takes effect only for requests configured afterwards, since Configure reads the path once per
// request.
void TrustOnlyForTesting(std::string caFile) {
    std::lock_guard lock(trustMutex);
    trustedCaFileForTesting = std::move(caFile);
}

}  // namespace platform::http
