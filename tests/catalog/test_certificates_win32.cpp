// Under Wine the certificates are made by the Linux script, started as a Unix
// program in the folder (Wine gives such a program no handle to wait on, so
// the fixture waits for the file it writes last), and the test authority is
// trusted the way a site's administrator trusts one: in the machine's trusted
// root store, which WinINet's certificate checks consult.
#include <windows.h>
// after windows.h, which it needs
#include <wincrypt.h>

#include <stdexcept>
#include <string>

#include "catalog/test_certificates.h"
#include "testsupport/temp_dir.h"

namespace catalogtest::detail {
namespace {

// The common name every test authority's subject holds (make-test-certificates.sh).
constexpr const wchar_t* kAuthoritySubject = L"qvx test authority";

bool Launch(std::wstring commandLine, const std::filesystem::path& folder) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    const bool started =
        CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                       nullptr, folder.c_str(), &startup, &info) != 0;
    if (started) {
        if (info.hThread != nullptr) CloseHandle(info.hThread);
        if (info.hProcess != nullptr) CloseHandle(info.hProcess);
    }
    return started;
}

HCERTSTORE OpenMachineRoots() {
    return CertOpenStore(CERT_STORE_PROV_SYSTEM_REGISTRY_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE,
                         L"Root");
}

// Takes every test authority out of the store, this run's and any a killed
// run left.
void RemoveTestAuthorities(HCERTSTORE store) {
    while (PCCERT_CONTEXT found = CertFindCertificateInStore(
               store, X509_ASN_ENCODING, 0, CERT_FIND_SUBJECT_STR_W, kAuthoritySubject, nullptr)) {
        if (!CertDeleteCertificateFromStore(found)) break;  // frees `found` either way
    }
}

}  // namespace

void MakeCertificates(const std::filesystem::path& folder) {
    const std::wstring script =
        testsupport::HostPath(testsupport::U8(QVX_TEST_CERTIFICATES_SCRIPT)).wstring();
    if (!Launch(L"\"Z:\\bin\\sh\" \"" + script + L"\"", folder))
        throw std::runtime_error("cannot start make-test-certificates.sh");
    // A bound on the wait, so that a script that never ends fails the test.
    for (int attempt = 0; attempt < 6000; ++attempt) {
        if (std::filesystem::exists(folder / "done")) {
            const std::string done = testsupport::ReadHostFile(folder / "done");
            if (done == "ok\n") return;
            throw std::runtime_error("test certificates not made: " + done +
                                     testsupport::ReadHostFile(folder / "openssl.log"));
        }
        Sleep(10);
    }
    throw std::runtime_error("make-test-certificates.sh did not finish");
}

void TrustAuthority(const std::filesystem::path& folder) {
    const std::string der = testsupport::ReadHostFile(folder / "ca.der");
    const HCERTSTORE store = OpenMachineRoots();
    if (store == nullptr) throw std::runtime_error("cannot open the machine's root store");
    RemoveTestAuthorities(store);
    const bool added =
        CertAddEncodedCertificateToStore(
            store, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
            static_cast<DWORD>(der.size()), CERT_STORE_ADD_REPLACE_EXISTING, nullptr) != 0;
    CertCloseStore(store, 0);
    if (!added) throw std::runtime_error("cannot add the test authority to the root store");
}

void DistrustAuthority(const std::filesystem::path&) {
    if (const HCERTSTORE store = OpenMachineRoots()) {
        RemoveTestAuthorities(store);
        CertCloseStore(store, 0);
    }
}

}  // namespace catalogtest::detail
