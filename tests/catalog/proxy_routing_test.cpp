// The proxy of `config\qvx.ini` carries every request, on both systems: the
// demo catalogue answers requests in proxy form, so it stands in as the proxy
// while the catalogue host itself cannot be reached.
#include "catalog/catalog_api.h"
#include "catalog/catalog_test_env.h"
#include "catalog/qv_http_client.h"

namespace {

namespace api = catalog::CatalogApi;
using catalog::PluginRecordList;

// A name that never resolves: only a proxy can carry a request for it.
const std::string kUnreachableHost = "catalogue.invalid";

// Whether `target` is in proxy form for the unreachable host's catalogue
// address; the port may be named or left out.
bool IsProxyFormForCatalogue(const std::string& target) {
    for (const std::string& authority : {kUnreachableHost, kUnreachableHost + ":80"})
        if (target.rfind("http://" + authority + "/api/?", 0) == 0) return true;
    return false;
}

class ProxyRouting : public CatalogTest {
  protected:
    ProxyRouting() {
        catalog::SetCatalogHostForTesting(kUnreachableHost);
        WriteIni(ProxySection());
    }

    std::string ProxySection() const {
        return "[PROXY]\r\nADDR=127.0.0.1\r\nPORT=" + std::to_string(server.port()) + "\r\n";
    }

    // A search that must succeed without a message; the request served.
    catalogtest::RecordedRequest SearchThroughProxy() {
        PluginRecordList records;
        EXPECT_TRUE(api::Search(catalog::Catalogue(), "", 64, "Creo7.0", records))
            << testing::PrintToString(messages);
        EXPECT_FALSE(records.empty());
        EXPECT_TRUE(messages.empty());
        return OnlyRequest();
    }

    // A download that must bring the archive's bytes; the request served.
    catalogtest::RecordedRequest DownloadThroughProxy() {
        catalog::QvHttpClient client;
        client.SetUrl(api::DownloadUrl(*catalog::CurrentCatalogAddress().address, 11));
        EXPECT_TRUE(client.Request()) << client.GetError();
        const auto files = TempFiles();
        EXPECT_EQ(files.size(), 1u);
        if (files.size() == 1) {
            EXPECT_EQ(testsupport::ReadHostFile(files[0]),
                      testsupport::ReadHostFile(catalogtest::DemoCatalog::ArchivePath(11)));
        }
        return OnlyRequest();
    }
};

// The proxy wants user "qvx" with password "s3cret", and refuses (407) and
// passes on nothing without them.
class ProxyAuthentication : public ProxyRouting {
  protected:
    ProxyAuthentication() {
        catalogtest::Misbehaviour rule;
        rule.proxyAuth = "qvx:s3cret";
        server.Misbehave(rule);
    }

    void WriteCredentials(const std::string& password) {
        WriteIni(ProxySection() + "USER=qvx\r\nPASS=" + password + "\r\n");
    }

    // "qvx:s3cret" in the Basic scheme.
    static constexpr const char* kRightCredentials = "Basic cXZ4OnMzY3JldA==";
};

TEST_F(ProxyRouting, ASearchGoesToTheProxyInProxyForm) {
    const catalogtest::RecordedRequest request = SearchThroughProxy();
    EXPECT_EQ(request.method, "POST");
    EXPECT_TRUE(IsProxyFormForCatalogue(request.target)) << request.target;
}

TEST_F(ProxyRouting, ADownloadGoesToTheProxyAndKeepsTheArchiveBytes) {
    const catalogtest::RecordedRequest request = DownloadThroughProxy();
    EXPECT_EQ(request.method, "GET");
    EXPECT_TRUE(IsProxyFormForCatalogue(request.target)) << request.target;
}

TEST_F(ProxyAuthentication, ASearchGivesTheProxyUserAndPassword) {
    WriteCredentials("s3cret");
    const catalogtest::RecordedRequest request = SearchThroughProxy();
    EXPECT_TRUE(IsProxyFormForCatalogue(request.target)) << request.target;
    EXPECT_EQ(request.Header("Proxy-Authorization"), kRightCredentials);
}

TEST_F(ProxyAuthentication, ADownloadGivesTheProxyUserAndPassword) {
    WriteCredentials("s3cret");
    const catalogtest::RecordedRequest request = DownloadThroughProxy();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.Header("Proxy-Authorization"), kRightCredentials);
}

TEST_F(ProxyAuthentication, AWrongPasswordIsTheProxysRefusalToldOnce) {
    WriteCredentials("wrong");
    PluginRecordList records;
    EXPECT_FALSE(api::Search(catalog::Catalogue(), "", 64, "Creo7.0", records));
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(messages, std::vector<std::string>{"error 407 : 错误码：407"});
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
