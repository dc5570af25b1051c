#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/http.h"

namespace catalog {

// Sends one request to the catalogue server and collects its answer. A caller
// sets the URL, the query and the form, calls Request once, then reads the
// answer text, the status code or the error text. A form makes the request a
// POST; without one it is a GET. Texts are GBK; they travel as UTF-8. The proxy
// comes from `config\qvx.ini` in the module folder (section "PROXY", keys
// "ADDR", "PORT", "USER", "PASS").
//
// A text answer (Content-Type text/html) is gathered line by line; any other
// answer (or one sent as an attachment) is stored in a new file under `temp\`,
// deleted again with the client.
class QvHttpClient {
  public:
    QvHttpClient();
    ~QvHttpClient();
    QvHttpClient(const QvHttpClient&) = delete;
    QvHttpClient& operator=(const QvHttpClient&) = delete;

    // "http[s]://host[:port]/path", split by platform::http::SplitUrl; the
    // port is 80 (443 for https) when the URL names none. Request fails with
    // the error number of an invalid URL when it is no such URL. An https
    // server whose certificate is refused fails the request with
    // SecureConnectionFailureText as its error text.
    void SetUrl(const std::string& url);
    void SetQuery(const std::string& query);
    // Appends "&" (when the text is not empty), the name, "=" and the value.
    // '&', '=', '+', '%', '#' and control characters are percent-encoded, so
    // every value reaches the server as given.
    void AddQueryParam(const std::string& name, const std::string& value);
    void AddFormParam(const std::string& name, const std::string& value);

    // True when an answer with status 200 was read completely.
    bool Request();

    const std::string& GetResponse() const { return response_; }
    const std::string& GetError() const { return error_; }
    std::uint32_t GetStatusCode() const { return statusCode_; }
    // True when Request has already told the user why it failed (a proxy
    // setting it could not use); callers then show nothing more.
    bool FailureShown() const { return failureShown_; }

    // The largest text answer accepted (64 MiB).
    static constexpr std::size_t kMaxTextAnswer = 64u << 20;

  private:
    void DeleteDownloadFile();
    bool Fail(std::string error);
    bool FailConnection();
    bool ReadTextAnswer(bool utf8);
    bool ReadFileAnswer();
    std::string FullUrl() const;

    std::string query_;
    std::string form_;
    std::unique_ptr<platform::http::Request> request_;
    std::optional<platform::http::UrlParts> url_;
    std::string downloadFile_;
    std::uint32_t statusCode_ = 0;
    std::string response_;
    std::string error_;
    std::string target_;  // where the request went, for its failure
    bool failureShown_ = false;
};

}  // namespace catalog
