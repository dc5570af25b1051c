// The install worker checks the download against the SHA-256 the catalogue
// gives for it: records fetched from the demo catalogue, which hashes the
// archives it serves or, on request, gives another value or none.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "install/worker_fixture.h"
#include "platform/sha256.h"

namespace {

namespace fs = std::filesystem;
using install::InstallOutcome;
using installtest::InstallRecorder;
using installtest::InstallWorkerTest;
using Kind = InstallRecorder::Kind;
using testsupport::ReadHostFile;
using testsupport::WriteHostFile;

// kMismatch is expected after a download whose hash differs from the catalogue's. kMalformed is
// expected before any download, when the catalogue's value is not 64 hex digits.
const char kMismatch[] =
    "文件校验错误：下载的文件与服务器提供的SHA-256校验值不符，文件已删除，安装已停止。";
const char kMalformed[] = "插件“qvtools\\qvmeasure”的SHA-256校验值格式错误，安装已停止。";

// The catalogue's own hash of 测量助手's current archive, in upper case.
std::string UpperCaseHash() {
    // Only a to f are converted, so digits stay as they are and the value differs from the
    // catalogue's own only in the case of its letters.
    std::string hex = catalogdemo::AttachmentSha256(12);
    for (char& c : hex)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return hex;
}

// served returns nothing to leave the catalogue untouched, "" for a record without a hash, or the
// value to serve. downloads says whether the worker is expected to request the archive.
struct HashCase {
    const char* name;
    // What the catalogue's records carry instead of their archive's hash
    // ("": no hash); nothing: the catalogue's own.
    std::optional<std::string> (*served)();
    InstallOutcome outcome;
    const char* message;  // the install's last message; nullptr: none
    bool downloads;
};

// The catalogue's own hash, in either case, or no hash installs. A well-formed but wrong hash is
// downloaded, then aborted with the mismatch message. 63 hex digits, or 63 followed by a non-hex
// 64th, is refused before any download.
const HashCase kCases[] = {
    {"Own", [] { return std::optional<std::string>(); }, InstallOutcome::Installed, nullptr, true},
    {"OwnInUpperCase", [] { return std::optional<std::string>(UpperCaseHash()); },
     InstallOutcome::Installed, nullptr, true},
    {"None", [] { return std::optional<std::string>(""); }, InstallOutcome::Installed, nullptr,
     true},
    {"Wrong",
     [] { return std::optional<std::string>(platform::sha256::HexDigest("another archive")); },
     InstallOutcome::Aborted, kMismatch, true},
    {"TooShort", [] { return std::optional<std::string>(std::string(63, 'a')); },
     InstallOutcome::Aborted, kMalformed, false},
    {"NotHex", [] { return std::optional<std::string>(std::string(63, 'a') + "g"); },
     InstallOutcome::Aborted, kMalformed, false},
};

class DownloadHash : public InstallWorkerTest, public ::testing::WithParamInterface<HashCase> {
  protected:
    // 测量助手's current version, as the catalogue answers for the group.
    catalog::PluginRecord CatalogueRecord() {
        // The rule is set only when a case serves its own value. ClearRequests afterwards drops
        // this fetch from the server's log, so DownloadRequested later sees only the worker's
        // requests.
        catalogtest::Misbehaviour rule;
        rule.target = "GetQunByID";
        rule.sha256 = GetParam().served();
        if (rule.sha256) server.Misbehave(rule);
        catalog::PluginRecordList records;
        EXPECT_TRUE(
            catalog::CatalogApi::GetQunByID(catalog::Catalogue(), 1, 64, "Creo7.0", records));
        server.ClearRequests();
        // An empty record when the group has none; the test's plugin_name assertion then fails.
        return records.empty() ? catalog::PluginRecord{} : records.front();
    }
};

TEST_P(DownloadHash, DecidesWhetherTheDownloadIsInstalled) {
    const HashCase& hashCase = GetParam();
    // A registration for another plug-in exists beforehand, and config.pro is read first. This
    // lets the test show that an abort leaves both byte for byte, and that an install only
    // appends: rfind(registration, 0) == 0 means the old text is still the prefix.
    const std::string registration = "NAME other\r\nSTARTUP dll\r\nEXEC_FILE other.dll\r\nEND\r\n";
    WriteHostFile(work / "start/qvxreg.dat", registration);
    const std::string configPro = ReadHostFile(work / "start/config.pro");
    record = CatalogueRecord();
    ASSERT_EQ(record.plugin_name, "qvmeasure");
    // The record carries the served value, or the catalogue's own hash when the case serves
    // nothing.
    EXPECT_EQ(record.plugin_sha256, hashCase.served().value_or(catalogdemo::AttachmentSha256(12)));

    EXPECT_EQ(RunWorker(), hashCase.outcome) << Dump();

    EXPECT_EQ(DownloadRequested(), hashCase.downloads);
    // No temporary file remains in any case, including after a mismatching download.
    EXPECT_TRUE(TempFiles().empty());
    if (hashCase.outcome == InstallOutcome::Installed) {
        EXPECT_TRUE(fs::is_directory(InstallFolder() / "x64"));
        const std::string registered = ReadHostFile(work / "start/qvxreg.dat");
        EXPECT_EQ(registered.rfind(registration, 0), 0u) << registered;
        EXPECT_NE(registered.find(ExpectedBlock()), std::string::npos) << registered;
        return;
    }
    // On an abort, the last call is the case's message. The checksum detail appears only when the
    // archive was downloaded, and nothing was installed.
    EXPECT_EQ(recorder.Calls().back(), (InstallRecorder::Call{Kind::Message, hashCase.message}))
        << Dump();
    EXPECT_EQ(recorder.Has(Kind::Detail, "文件校验错误"), hashCase.downloads) << Dump();
    EXPECT_TRUE(fs::is_empty(work / "plugins"));
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), registration);
    EXPECT_EQ(ReadHostFile(work / "start/config.pro"), configPro);
}

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Cases, DownloadHash, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
