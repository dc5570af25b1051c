#include "catalog/test_certificates.h"

#include <stdexcept>

#include "testsupport/temp_dir.h"

namespace catalogtest {
namespace {

ServerCertificate InFolder(const std::filesystem::path& folder, const char* name) {
    return {folder / (std::string(name) + ".pem"), folder / (std::string(name) + ".key")};
}

// The folder and what is made in it, for as long as the program runs.
struct Made {
    testsupport::TempDir folder;
    TestCertificates certificates;

    Made() {
        detail::MakeCertificates(folder.path());
        certificates = {InFolder(folder.path(), "localhost"), InFolder(folder.path(), "other-name"),
                        InFolder(folder.path(), "untrusted")};
        detail::TrustAuthority(folder.path());
    }
    ~Made() { detail::DistrustAuthority(folder.path()); }
};

}  // namespace

const TestCertificates& SharedTestCertificates() {
    static const Made made;
    return made.certificates;
}

}  // namespace catalogtest
