#pragma once

#include <filesystem>

// The certificates of the HTTPS tests, made at test time with openssl
// (make-test-certificates.sh) once per test program, in a folder of its own,
// and the test authority trusted by the program's requests until it ends: on
// Linux through the HTTP layer's test seam, under Wine in the prefix's
// trusted root store (before the program's first secure connection, which
// fixes the roots it sees; taken out again when the program ends).
namespace catalogtest {

struct ServerCertificate {
    std::filesystem::path certificate;  // PEM
    std::filesystem::path key;          // PEM
};

struct TestCertificates {
    ServerCertificate localhost;  // localhost and 127.0.0.1, by the test authority
    ServerCertificate otherName;  // catalogue.example.com only, by the test authority
    ServerCertificate untrusted;  // localhost and 127.0.0.1, by an authority no one trusts
};

// Made and trusted on the first call. Throws std::runtime_error when they
// cannot be made.
const TestCertificates& SharedTestCertificates();

namespace detail {

// Each system's part. MakeCertificates runs the script in `folder` and waits
// for it (throws std::runtime_error when it fails); TrustAuthority and
// DistrustAuthority add and remove the test authority of `folder` (ca.pem,
// ca.der) for this program's requests.
void MakeCertificates(const std::filesystem::path& folder);
void TrustAuthority(const std::filesystem::path& folder);
void DistrustAuthority(const std::filesystem::path& folder);

}  // namespace detail
}  // namespace catalogtest
