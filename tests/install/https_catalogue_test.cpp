// The catalogue over HTTPS, named in config\qvx.ini's [CATALOG] as a site
// running its own copy would name it: search and install with the server's
// certificate checked against the test authority, and a certificate refused,
// with its own message, when it is made out to another name or comes from an
// authority no one trusts.
#include <gmock/gmock.h>

#include "catalog/test_certificates.h"
#include "install/worker_fixture.h"
#include "platform/http.h"
#include "testsupport/wine.h"

namespace {

namespace api = catalog::CatalogApi;
namespace fs = std::filesystem;
using install::InstallOutcome;
using installtest::InstallRecorder;
using Kind = InstallRecorder::Kind;
using testsupport::ReadHostFile;

class HttpsCatalogue : public installtest::InstallWorkerTest {
  protected:
    // The catalogue in force: the HTTPS side of `catalogue`, by the name its
    // certificates are made out to.
    void UseHttpsOf(const catalogtest::DemoCatalog& catalogue) {
        WriteIni("[CATALOG]\r\nHOST=https://localhost\r\nPORT=" +
                 std::to_string(catalogue.httpsPort()) + "\r\n");
    }

    std::string CertificateMessage(const catalogtest::DemoCatalog& catalogue,
                                   std::uint32_t error) const {
        return "无法与插件目录服务器 localhost:" + std::to_string(catalogue.httpsPort()) +
               " 建立安全连接：" + platform::http::ErrorText(error) +
               "。\r\n为安全起见，连接已中止（错误 " + std::to_string(error) + "）。";
    }

    const catalogtest::TestCertificates& certificates = catalogtest::SharedTestCertificates();
};

TEST_F(HttpsCatalogue, SearchAndInstallOverHttps) {
    catalogtest::DemoCatalog secure(certificates.localhost);
    UseHttpsOf(secure);

    catalog::PluginRecordList records;
    ASSERT_TRUE(api::Search(catalog::Catalogue(), "测量", 64, "Creo7.0", records)) << Dump();
    ASSERT_EQ(records.size(), 1u);
    record = records.front();
    ASSERT_EQ(RunWorker(), InstallOutcome::Installed) << Dump();

    EXPECT_FALSE(recorder.Has(Kind::Message)) << Dump();
    EXPECT_TRUE(fs::is_regular_file(InstallFolder() / installtest::GbkName("说明.txt")));
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), ExpectedBlock());
    // Both went to the HTTPS side: the search and the archive's download.
    const auto requests = secure.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(catalogtest::FieldValue(requests[0].FormFields(), "method"), "search");
    EXPECT_EQ(catalogtest::FieldValue(requests[1].QueryFields(), "method"), "download");
    EXPECT_TRUE(server.Requests().empty());
}

struct RefusedCase {
    const char* name;
    const catalogtest::ServerCertificate catalogtest::TestCertificates::*certificate;
    std::uint32_t error;
};

TEST_F(HttpsCatalogue, ARefusedCertificateIsToldAndNothingIsSent) {
    // Wine's WinINet checks revocation along the chain it cannot complete to
    // a trusted root, and reports that failure first.
    const std::uint32_t untrustedError = testsupport::RunningUnderWine()
                                             ? platform::http::kErrorCertificateRevocationFailed
                                             : platform::http::kErrorCertificateAuthority;
    const RefusedCase cases[] = {
        {"made out to another name", &catalogtest::TestCertificates::otherName,
         platform::http::kErrorCertificateName},
        {"from an untrusted authority", &catalogtest::TestCertificates::untrusted, untrustedError},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        catalogtest::DemoCatalog secure(certificates.*c.certificate);
        UseHttpsOf(secure);
        recorder.Clear();

        catalog::PluginRecordList records;
        EXPECT_FALSE(api::Search(catalog::Catalogue(), "", 64, "Creo7.0", records));
        EXPECT_TRUE(records.empty());
        EXPECT_EQ(recorder.Calls(),
                  (std::vector<InstallRecorder::Call>{
                      {Kind::Message, "error 0 : " + CertificateMessage(secure, c.error)}}))
            << Dump();

        recorder.Clear();
        EXPECT_EQ(RunWorker(), InstallOutcome::Aborted) << Dump();
        EXPECT_EQ(recorder.Calls().back(),
                  (InstallRecorder::Call{Kind::Message, CertificateMessage(secure, c.error)}))
            << Dump();
        EXPECT_FALSE(fs::exists(InstallFolder()));
        EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), "");
        EXPECT_TRUE(TempFiles().empty());

        EXPECT_TRUE(secure.Requests().empty());
    }
}

}  // namespace
