/*
 * Sends one GET or POST to the catalogue and keeps the answer as text or as a temporary file.
 * Callers set the URL and add query or form parameters, then call Request. Request builds the full
 * URL, proxy and headers, sends, and requires status 200. It then chooses from the answer's
 * headers between ReadTextAnswer, which gathers lines into response_, converting UTF-8 to ANSI
 * when the type names it, and ReadFileAnswer, which streams the body into downloadFile_. Every
 * failure goes through Fail, which sets error_ and clears response_. The download file stays until
 * the next Request or the destructor deletes it.
 */
#include "catalog/qv_http_client.h"

#include <cstdio>

#include "catalog/request_setup.h"
#include "catalog/secure_connection.h"
#include "catalog/url_escape.h"
#include "platform/files.h"
#include "platform/http.h"
#include "support/ansi_case.h"
#include "support/delete_file.h"
#include "support/temp_file_name.h"
#include "support/text_encoding.h"

namespace catalog {
namespace {

constexpr int kTimeoutMs = 5000;
constexpr std::size_t kFileBlock = 10240;
constexpr std::size_t kCredentialBuffer = 64;
constexpr std::size_t kTextBlock = 16384;

std::string ConnectionError(std::uint32_t error) {
    return "服务器连接错误！\r\n" + std::to_string(error);
}

// Where a request went: the catalogue's host, and the proxy it went through.
std::string RequestTarget(const platform::http::UrlParts& url,
                          const std::optional<platform::http::Proxy>& proxy) {
    std::string target = "服务器 " + url.host + ":" + std::to_string(url.port);
    if (proxy) target += "，代理 " + proxy->server;
    return target;
}

}  // namespace

QvHttpClient::QvHttpClient() = default;

QvHttpClient::~QvHttpClient() {
    // The download file is deleted before the request object is released.
    DeleteDownloadFile();
    request_.reset();
}

void QvHttpClient::SetUrl(const std::string& url) { url_ = platform::http::SplitUrl(url); }

void QvHttpClient::SetQuery(const std::string& query) { query_ = query; }

// Each name and value is escaped separately. query_ and form_ are not cleared by Request, so
// parameters build up across requests on one client.
void QvHttpClient::AddQueryParam(const std::string& name, const std::string& value) {
    if (!query_.empty()) query_ += "&";
    query_ += EscapeFieldText(name) + "=" + EscapeFieldText(value);
}

void QvHttpClient::AddFormParam(const std::string& name, const std::string& value) {
    if (!form_.empty()) form_ += "&";
    form_ += EscapeFieldText(name) + "=" + EscapeFieldText(value);
}

void QvHttpClient::DeleteDownloadFile() {
    if (downloadFile_.empty()) return;
    support::DeleteFileEvenIfReadOnly(downloadFile_);
    downloadFile_.clear();
}

// Returns false so callers can write `return Fail(...)`.
bool QvHttpClient::Fail(std::string error) {
    error_ = std::move(error);
    response_.clear();
    return false;
}

// The transport failure of the request: its number, then the system's own
// words for it and where the request went. A refused certificate says so.
bool QvHttpClient::FailConnection() {
    // A certificate failure gets its own text, without the error number or target.
    if (std::optional<std::string> text = SecureConnectionFailureText(*url_, request_->Error()))
        return Fail(std::move(*text));
    std::string error = ConnectionError(request_->Error());
    const std::string description = request_->ErrorDescription();
    error +=
        "\r\n" + (description.empty() ? platform::http::ErrorText(request_->Error()) : description);
    error += "（" + target_ + "）";
    return Fail(std::move(error));
}

// Examples: object "/api" with query "a=1" gives "/api/?a=1". Object "/x?a=1" gives "/x?a=1&b=2",
// because the path already has '='. path is never empty at path.back(): without '?' it gains "/".
// The query goes from ANSI to UTF-8 before escaping, and a default port (80 or 443) is left out.
std::string QvHttpClient::FullUrl() const {
    std::string path = url_->object;
    const bool hasQuestionMark = path.find('?') != std::string::npos;
    if (!hasQuestionMark && (path.empty() || path.back() != '/')) path += "/";
    if (!query_.empty()) {
        std::string query = query_;
        support::AnsiToUtf8(query);
        query = EscapeUrlBytes(query);
        if (path.find('=') != std::string::npos)
            path += "&";
        else if (path.back() != '?')
            path += "?";
        path += query;
    }
    std::string url = (url_->secure ? "https://" : "http://") + url_->host;
    if (url_->port != (url_->secure ? 443 : 80)) url += ":" + std::to_string(url_->port);
    return url + path;
}

bool QvHttpClient::Request() {
    DeleteDownloadFile();
    response_.clear();
    error_.clear();
    // Cleared so an earlier answer, error or download cannot outlive this request. failureShown_
    // is set only by the proxy settings error.
    failureShown_ = false;

    std::optional<platform::http::Proxy> proxy;
    if (!MakeProxy(ReadProxySettings(kCredentialBuffer), proxy)) {
        failureShown_ = true;
        return Fail("代理服务器设置错误");
    }
    if (!url_) return Fail(ConnectionError(platform::http::kErrorInvalidUrl));

    platform::http::RequestOptions options;
    options.url = FullUrl();
    options.headers = CatalogRequestHeaders();
    options.proxy = proxy;
    options.receiveTimeoutMs = kTimeoutMs;
    options.sendTimeoutMs = kTimeoutMs;
    if (!form_.empty()) {
        options.method = "POST";
        options.body = form_;
        support::AnsiToUtf8(options.body);
        // The form body is sent as UTF-8. Redirects are not followed for POST but are followed for
        // GET.
        options.followRedirects = false;
    } else {
        options.method = "GET";
        options.followRedirects = true;
    }
    request_ = std::make_unique<platform::http::Request>(std::move(options));
    // Recorded before Send so that FailConnection can name the host and proxy.
    target_ = RequestTarget(*url_, proxy);
    if (!request_->Send()) return FailConnection();

    statusCode_ = request_->StatusCode();
    // Any status other than 200, including other 2xx codes, fails with its number.
    if (statusCode_ != 200) {
        char text[64];
        std::snprintf(text, sizeof text, "错误码：%u", statusCode_);
        return Fail(text);
    }

    const std::string contentType = request_->Header("Content-Type").value_or("");
    const std::string lowerType = support::AnsiLower(contentType);
    const std::string disposition =
        support::AnsiLower(request_->Header("Content-Disposition").value_or(""));
    // "text/html; charset=utf-8" gives text with UTF-8 conversion. "application/json" or a missing
    // type gives a file. An octet-stream type or an attachment disposition forces a file even
    // alongside text/html. The "utf" test uses the header as received.
    bool fileAnswer = lowerType.find("text/html") == std::string::npos;
    if (lowerType.find("application/octet-stream") != std::string::npos) fileAnswer = true;
    if (disposition.find("attachment") != std::string::npos) fileAnswer = true;
    const bool utf8 = contentType.find("utf") != std::string::npos;
    return fileAnswer ? ReadFileAnswer() : ReadTextAnswer(utf8);
}

// Lines are joined with "\r\n", so a CR before each LF stays at the end of its line. The size
// limit counts the raw bytes received.
bool QvHttpClient::ReadTextAnswer(bool utf8) {
    std::string pending;  // bytes of the line not yet complete
    std::size_t received = 0;
    auto appendLine = [&](std::string line) {
        if (!response_.empty()) response_ += "\r\n";
        if (utf8) support::Utf8ToAnsi(line);
        response_ += line;
    };
    char block[kTextBlock];
    for (;;) {
        const std::ptrdiff_t count = request_->Read(block, sizeof block);
        if (count < 0) return FailConnection();
        if (count == 0) break;
        received += static_cast<std::size_t>(count);
        if (received > kMaxTextAnswer) return Fail("服务器应答超过64MB，已拒绝。");
        // Only the new bytes can end a line.
        const std::size_t scanFrom = pending.size();
        pending.append(block, static_cast<std::size_t>(count));
        std::size_t start = 0;
        for (std::size_t lf = pending.find('\n', scanFrom); lf != std::string::npos;
             lf = pending.find('\n', start)) {
            appendLine(pending.substr(start, lf - start));
            start = lf + 1;
        }
        // Drops the lines already taken and keeps only an unfinished tail.
        pending.erase(0, start);
    }
    // A last line without LF is kept. A trailing LF leaves nothing pending, so no empty last line
    // is added.
    if (!pending.empty()) appendLine(std::move(pending));
    return true;
}

bool QvHttpClient::ReadFileAnswer() {
    // downloadFile_ is set before the file is opened, so even a failed download is deleted by the
    // next Request or the destructor.
    downloadFile_ = support::MakeTempFileName();
    std::unique_ptr<platform::files::Stream> file =
        downloadFile_.empty() ? nullptr : platform::files::CreateForWriting(downloadFile_);
    if (!file) return Fail("无法创建临时文件：" + downloadFile_);

    char block[kFileBlock];
    for (;;) {
        const std::ptrdiff_t count = request_->Read(block, sizeof block);
        if (count < 0) {
            file->Close();
            return FailConnection();
        }
        if (count == 0) break;
        if (!file->Write(std::string_view(block, static_cast<std::size_t>(count)))) {
            file->Close();
            return Fail("无法写入临时文件：" + downloadFile_);
        }
    }
    // Close is checked because a write error can show only when the file is closed.
    if (!file->Close()) return Fail("无法写入临时文件：" + downloadFile_);
    return true;
}

}  // namespace catalog
