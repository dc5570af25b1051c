// HTTP on WinINet: a session, a connection and a request handle per request.
// HTTPS requests carry INTERNET_FLAG_SECURE and none of the flags that pass
// over a certificate's errors: WinINet checks the certificate against the
// system's trusted roots, its dates and its name, and fails the request with
// its own error number (12038, 12045, ...) when one of them fails.
#include "platform/http.h"
#include "platform/win32.h"

#include <wininet.h>

#include <cstdlib>

namespace platform::http {
namespace {

constexpr const char* kAgentName = "qvx";

std::string JoinHeaders(const std::vector<std::string>& headers) {
    std::string joined;
    for (const std::string& header : headers) {
        if (!joined.empty()) joined += "\r\n";
        joined += header;
    }
    return joined;
}

void CloseInternetHandle(HINTERNET& handle) {
    if (handle != nullptr) InternetCloseHandle(handle);
    handle = nullptr;
}

}  // namespace

struct Request::State {
    RequestOptions options;
    HINTERNET session = nullptr;
    HINTERNET connection = nullptr;
    HINTERNET request = nullptr;
    std::uint32_t status = 0;
    std::uint32_t error = 0;
    bool started = false;
    // The announced body length, to tell a body cut short from its end.
    std::optional<unsigned long long> expectedLength;
    unsigned long long receivedLength = 0;

    bool Fail(std::uint32_t code) {
        error = code != 0 ? code : kErrorInternal;
        return false;
    }
    bool FailWithLastError() { return Fail(static_cast<std::uint32_t>(GetLastError())); }

    bool SetTimeout(HINTERNET handle, DWORD option, int ms) {
        if (ms <= 0) return true;
        DWORD value = static_cast<DWORD>(ms);
        return InternetSetOptionA(handle, option, &value, sizeof value) != 0;
    }

    bool SetText(HINTERNET handle, DWORD option, const std::string& text) {
        return InternetSetOptionA(handle, option, const_cast<char*>(text.c_str()),
                                  static_cast<DWORD>(text.size() + 1)) != 0;
    }

    // A proxy is named when the session opens, with no bypass list: the same
    // as setting INTERNET_OPTION_PROXY on the session afterwards, which not
    // every WinINet accepts on a session handle (Wine's refuses it).
    bool OpenSession() {
        if (options.proxy) {
            session = InternetOpenA(kAgentName, INTERNET_OPEN_TYPE_PROXY,
                                    options.proxy->server.c_str(), nullptr, 0);
        } else {
            session = InternetOpenA(kAgentName, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
        }
        if (session == nullptr) return FailWithLastError();
        return SetTimeouts(session);
    }

    bool SetTimeouts(HINTERNET handle) {
        if (!SetTimeout(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, options.receiveTimeoutMs) ||
            !SetTimeout(handle, INTERNET_OPTION_SEND_TIMEOUT, options.sendTimeoutMs))
            return FailWithLastError();
        return true;
    }

    bool SetProxyCredentials() {
        if (!options.proxy) return true;
        if (!options.proxy->user.empty() &&
            !SetText(request, INTERNET_OPTION_PROXY_USERNAME, options.proxy->user))
            return FailWithLastError();
        if (!options.proxy->password.empty() &&
            !SetText(request, INTERNET_OPTION_PROXY_PASSWORD, options.proxy->password))
            return FailWithLastError();
        return true;
    }

    bool OpenRequest(const UrlParts& url) {
        connection =
            InternetConnectA(session, url.host.c_str(), static_cast<INTERNET_PORT>(url.port),
                             nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
        if (connection == nullptr) return FailWithLastError();
        DWORD flags = INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_RELOAD |
                      INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI;
        if (!options.followRedirects) flags |= INTERNET_FLAG_NO_AUTO_REDIRECT;
        if (url.secure) flags |= INTERNET_FLAG_SECURE;
        request = HttpOpenRequestA(connection, options.method.c_str(), url.object.c_str(),
                                   "HTTP/1.1", nullptr, nullptr, flags, 0);
        if (request == nullptr) return FailWithLastError();
        // Windows hands the session's time-outs down to its requests, but not
        // every WinINet does (Wine's requests keep none): the request gets its own.
        return SetTimeouts(request) && SetProxyCredentials();
    }

    bool SendRequest() {
        const std::string headers = JoinHeaders(options.headers);
        const bool post = options.method == "POST";
        if (!HttpSendRequestA(request, headers.empty() ? nullptr : headers.c_str(),
                              static_cast<DWORD>(headers.size()),
                              post ? const_cast<char*>(options.body.data()) : nullptr,
                              post ? static_cast<DWORD>(options.body.size()) : 0))
            return FailWithLastError();
        DWORD code = 0;
        DWORD size = sizeof code;
        if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &code, &size,
                            nullptr))
            return Fail(kErrorInvalidServerResponse);
        status = code;
        RememberExpectedLength();
        return true;
    }

    void RememberExpectedLength() {
        const std::optional<std::string> length = FindHeader("Content-Length");
        const std::optional<std::string> encoding = FindHeader("Transfer-Encoding");
        if (!length || encoding || options.method == "HEAD") return;
        char* end = nullptr;
        const unsigned long long value = std::strtoull(length->c_str(), &end, 10);
        if (end != length->c_str() && *end == '\0') expectedLength = value;
    }

    std::optional<std::string> FindHeader(std::string_view name) const {
        if (request == nullptr) return std::nullopt;
        std::string buffer(std::max<std::size_t>(name.size() + 1, 256), '\0');
        for (;;) {
            std::copy(name.begin(), name.end(), buffer.begin());
            buffer[name.size()] = '\0';
            DWORD size = static_cast<DWORD>(buffer.size());
            if (HttpQueryInfoA(request, HTTP_QUERY_CUSTOM, buffer.data(), &size, nullptr)) {
                buffer.resize(size);
                return buffer;
            }
            if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
            buffer.assign(std::max<std::size_t>(size + 1, name.size() + 1), '\0');
        }
    }
};

Request::Request(RequestOptions options) : state_(std::make_unique<State>()) {
    state_->options = std::move(options);
}

Request::~Request() {
    CloseInternetHandle(state_->request);
    CloseInternetHandle(state_->connection);
    CloseInternetHandle(state_->session);
}

bool Request::Send() {
    if (state_->started) return false;
    state_->started = true;
    const std::optional<UrlParts> url = SplitUrl(state_->options.url);
    if (!url) return state_->Fail(kErrorInvalidUrl);
    return state_->OpenSession() && state_->OpenRequest(*url) && state_->SendRequest();
}

std::uint32_t Request::StatusCode() const { return state_->status; }

std::optional<std::string> Request::Header(std::string_view name) const {
    return state_->FindHeader(name);
}

// InternetReadFile alone waits until the whole buffer is filled: a slowly
// arriving body would reach the caller (and the checks it makes between
// reads) only in buffer-sized pieces. Waiting for what is available first
// hands over each part as it arrives.
std::ptrdiff_t Request::Read(char* buffer, std::size_t size) {
    if (state_->request == nullptr || state_->status == 0 || size == 0) return 0;
    DWORD available = 0;
    if (!InternetQueryDataAvailable(state_->request, &available, 0, 0)) {
        state_->FailWithLastError();
        return -1;
    }
    DWORD read = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, available));
    if (chunk > 0 && !InternetReadFile(state_->request, buffer, chunk, &read)) {
        state_->FailWithLastError();
        return -1;
    }
    state_->receivedLength += read;
    if (read == 0 && state_->expectedLength && state_->receivedLength < *state_->expectedLength) {
        state_->Fail(kErrorConnectionAborted);
        return -1;
    }
    return static_cast<std::ptrdiff_t>(read);
}

std::uint32_t Request::Error() const { return state_->error; }

std::string Request::ErrorDescription() const {
    if (state_->error == 0) return {};
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE |
                           FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       GetModuleHandleW(L"wininet.dll"), state_->error, 0,
                       reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring description = length > 0 && text != nullptr ? std::wstring(text, length) : L"";
    LocalFree(text);
    while (!description.empty() && (description.back() == L'\n' || description.back() == L'\r' ||
                                    description.back() == L' '))
        description.pop_back();
    if (description.empty()) return ErrorText(state_->error);
    return win32::GbkFromWide(description);
}

}  // namespace platform::http
