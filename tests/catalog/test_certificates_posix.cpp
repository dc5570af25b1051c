// The test authority is trusted through the HTTP layer's test seam.
#include <stdexcept>

#include "catalog/test_certificates.h"
#include "platform/http.h"
#include "testsupport/program_run.h"
#include "testsupport/temp_dir.h"

namespace catalogtest::detail {

// Runs the script with /bin/sh in the folder; success needs both exit code 0 and a done file
// reading exactly "ok\n". A failure's message carries done's text and openssl.log.
void MakeCertificates(const std::filesystem::path& folder) {
    const testsupport::ProgramResult result = testsupport::RunProgram(
        "/bin/sh", {testsupport::U8(QVX_TEST_CERTIFICATES_SCRIPT), testsupport::Utf8(folder)},
        folder);
    const std::string done = testsupport::ReadHostFile(folder / "done");
    if (result.exitCode != 0 || done != "ok\n")
        throw std::runtime_error("test certificates not made: " + done +
                                 testsupport::ReadHostFile(folder / "openssl.log"));
}

void TrustAuthority(const std::filesystem::path& folder) {
    // Makes the HTTP layer trust this folder's ca.pem; DistrustAuthority passes an empty path
    // instead.
    platform::http::TrustOnlyForTesting(testsupport::Utf8(folder / "ca.pem"));
}

void DistrustAuthority(const std::filesystem::path&) { platform::http::TrustOnlyForTesting(""); }

}  // namespace catalogtest::detail
