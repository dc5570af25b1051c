/*
 * Opens an archive download from the catalogue. Open logs each step, resolves the current
 * catalogue address and builds a GET request with the catalogue headers, redirects, a receive
 * time-out and the optional proxy. It sends the request and, on status 200, hands the live request
 * to a DownloadStream, which the fetch then reads. Address, proxy and status failures end as
 * Stopped, while connection failures (here or in a later read) go through BrokeOff and end as
 * Aborted. Verify accepts every archive, which leaves the SHA-256 check against the record to the
 * fetch.
 */
#include "install/catalogue_downloads.h"

#include <utility>

#include "catalog/catalog_api.h"
#include "catalog/catalog_host.h"
#include "catalog/request_setup.h"
#include "catalog/secure_connection.h"
#include "install/download_progress.h"
#include "platform/http.h"

namespace install {
namespace {

// The system's default for a download without time-outs of its own: a server
// that sends nothing for this long breaks the download off.
constexpr int kReceiveTimeoutMs = 30000;
// The download reads the proxy user name and password into 260-byte buffers.
constexpr std::size_t kCredentialBuffer = 260;
// The most bytes of the system's error text that go on the detail line.
constexpr std::size_t kErrorTextLimit = 255;

// The connection to `server` failed or broke off; a refused certificate says so.
FetchFailure BrokeOff(const platform::http::UrlParts& server, std::uint32_t error,
                      InstallReporter& reporter) {
    // The detail line is cut to kErrorTextLimit bytes and shows the system text for every failure,
    // including certificate failures.
    std::string detail = platform::http::ErrorText(error);
    if (detail.size() > kErrorTextLimit) detail.resize(kErrorTextLimit);
    reporter.SetDetail(detail);
    // When a refused certificate has its own text, that text replaces the generic download
    // message.
    if (std::optional<std::string> text = catalog::SecureConnectionFailureText(server, error))
        return {InstallOutcome::Aborted, std::move(*text)};
    return {InstallOutcome::Aborted, "文件下载发生异常"};
}

// Wraps the sent request so that the fetch can read its body; the server is kept only to word the
// failure when a read breaks off.
class DownloadStream final : public ArchiveStream {
  public:
    DownloadStream(std::unique_ptr<platform::http::Request> request,
                   platform::http::UrlParts server)
        : request_(std::move(request)),
          server_(std::move(server)),
          expected_(install::ExpectedSize(request_->Header("Content-Length"))) {}

    // Passes through the request's count: 0 at the end and negative on failure, as ArchiveStream
    // requires.
    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        return request_->Read(buffer, size);
    }
    std::uint64_t ExpectedSize() const override { return expected_; }
    FetchFailure ReadFailure(InstallReporter& reporter) const override {
        return BrokeOff(server_, request_->Error(), reporter);
    }

  private:
    std::unique_ptr<platform::http::Request> request_;
    platform::http::UrlParts server_;
    std::uint64_t expected_;
};

// The proxy of config\qvx.ini; false when a setting was refused (and the
// user told which).
bool ApplyProxy(platform::http::RequestOptions& options, InstallReporter& reporter) {
    // With no proxy configured, nothing is logged and the request goes out direct.
    const catalog::ProxySettings settings = catalog::ReadProxySettings(kCredentialBuffer);
    if (!catalog::UsesProxy(settings)) return true;
    reporter.AppendLog("\r\n正在设置代理...");
    reporter.SetDetail("正在设置代理...");
    // MakeProxy has told the user which setting it refused, so Open fails with an empty message.
    return catalog::MakeProxy(settings, options.proxy);
}

}  // namespace

OpenedArchive CatalogueDownloads::Open(const catalog::PluginRecord& record,
                                       InstallReporter& reporter) {
    reporter.AppendLog("\r\n正在校验下载地址...");
    reporter.SetDetail("正在校验下载地址...");
    const catalog::CatalogAddressResult address = catalog::CurrentCatalogAddress();
    // Without a catalogue address nothing is sent; the install stops with the address error's
    // text.
    if (!address.address)
        return FetchFailure{InstallOutcome::Stopped,
                            catalog::CatalogAddressErrorText(address.error)};
    platform::http::RequestOptions options;
    options.url = catalog::CatalogApi::DownloadUrl(*address.address, record.attachment_id);
    // A URL that does not split leaves empty parts, which serve only the wording of a certificate
    // failure.
    const platform::http::UrlParts server =
        platform::http::SplitUrl(options.url).value_or(platform::http::UrlParts{});
    options.headers = catalog::CatalogRequestHeaders();
    options.followRedirects = true;
    options.receiveTimeoutMs = kReceiveTimeoutMs;
    if (!ApplyProxy(options, reporter)) return FetchFailure{InstallOutcome::Stopped, {}};

    auto request = std::make_unique<platform::http::Request>(std::move(options));
    // A request that cannot be sent, for example because the connection or certificate is refused,
    // gets the same treatment as a read that breaks off.
    if (!request->Send()) return BrokeOff(server, request->Error(), reporter);
    // Every status other than 200 after redirects gets the same message, whatever the status was.
    if (request->StatusCode() != 200)
        return FetchFailure{InstallOutcome::Stopped, "404，文件下载错误"};
    reporter.AppendLog("\r\n正在传输数据...");
    reporter.SetDetail("正在传输数据...");
    return std::make_unique<DownloadStream>(std::move(request), server);
}

// The catalogue names nothing beyond the record's SHA-256, so there is nothing to compare here.
std::optional<FetchFailure> CatalogueDownloads::Verify(const catalog::PluginRecord&, std::uint64_t,
                                                       const std::string&, InstallReporter&) const {
    return std::nullopt;
}

}  // namespace install
