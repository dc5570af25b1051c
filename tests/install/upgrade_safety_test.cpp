// A failed install or upgrade leaves what was there: the plug-in folder byte
// for byte, the registration files, and no folder a first install created.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "install/folder_checksums.h"
#include "install/worker_fixture.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;
using install::InstallOutcome;
using installtest::ChecksumList;
using installtest::GbkName;
using installtest::InstallRecorder;
using installtest::InstallWorkerTest;
using installtest::Names;
using installtest::StoredZip;
using testsupport::ReadHostFile;
using testsupport::WriteHostFile;

// One file of a tar archive: a ustar header and the data in 512-byte blocks.
std::string TarEntry(const std::string& name, const std::string& data) {
    std::string header(512, '\0');
    auto put = [&header](std::size_t at, const std::string& text) {
        header.replace(at, text.size(), text);
    };
    auto octal = [](std::size_t value, int digits) {
        std::string text(static_cast<std::size_t>(digits), '0');
        for (int i = digits - 1; i >= 0 && value > 0; --i, value /= 8)
            text[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 8);
        return text;
    };
    put(0, name);
    put(100, "0000644");
    put(108, "0000000");
    put(116, "0000000");
    put(124, octal(data.size(), 11));
    put(136, "00000000000");
    put(148, "        ");
    put(156, "0");
    put(257, std::string("ustar\0"
                         "00",
                         8));
    unsigned sum = 0;
    for (char c : header) sum += static_cast<unsigned char>(c);
    put(148, octal(sum, 6) + std::string(1, '\0') + " ");
    std::string padded = data;
    padded.resize((data.size() + 511) / 512 * 512, '\0');
    return header + padded;
}

// A tar archive broken off inside its second file: the archiver has written
// the first file when it fails.
std::string DamagedPartWay() {
    const std::string second(4096, 'x');
    std::string tar = TarEntry("readme.txt", "new readme") + TarEntry("notes.txt", second);
    return tar.substr(0, tar.size() - 2048);
}

enum class Failure {
    DamagedPartWay,        // the archiver exits with an error after writing a file
    RefusedEntry,          // the archiver refuses an entry that climbs out
    RegistrationRefused,   // qvxreg.dat is read-only once the unpack succeeded
    ConfigProMissing,      // config.pro is gone once the unpack succeeded
    ArchiverMissing,       // WinRAR.exe cannot be started
    CancelDuringDownload,  // the user confirms the cancel after the first block
    DownloadBrokenOff,     // the server drops the connection part-way
};

std::string Name(Failure failure) {
    switch (failure) {
        case Failure::DamagedPartWay:
            return "DamagedPartWay";
        case Failure::RefusedEntry:
            return "RefusedEntry";
        case Failure::RegistrationRefused:
            return "RegistrationRefused";
        case Failure::ConfigProMissing:
            return "ConfigProMissing";
        case Failure::ArchiverMissing:
            return "ArchiverMissing";
        case Failure::CancelDuringDownload:
            return "CancelDuringDownload";
        case Failure::DownloadBrokenOff:
            return "DownloadBrokenOff";
    }
    return "?";
}

class FailedInstall : public installtest::InstallWorkerTest,
                      public ::testing::WithParamInterface<Failure> {
  protected:
    // A plug-in installed earlier: files of its archive, files it wrote
    // itself (one of them read-only), and its block.
    void InstallOldVersion() {
        WriteHostFile(InstallFolder() / "readme.txt", "old readme");
        WriteHostFile(InstallFolder() / GbkName("说明.txt"), "old description");
        WriteHostFile(InstallFolder() / "x64" / GbkName(record.plugin_name + ".dll"), "old dll");
        WriteHostFile(InstallFolder() / "settings.ini", "written by the plug-in");
        WriteHostFile(InstallFolder() / "licence.key", "read-only");
        fs::permissions(InstallFolder() / "licence.key", fs::perms::owner_read);
        WriteHostFile(work / "start/qvxreg.dat",
                      "name " + record.plugin_name + "\r\nSTARTUP dll\r\nEXEC_FILE old.dll\r\nend");
    }

    void Arrange(Failure failure) {
        switch (failure) {
            case Failure::DamagedPartWay:
                ServeDownload(DamagedPartWay());
                break;
            case Failure::RefusedEntry:
                ServeDownload(StoredZip({{"readme.txt", "new readme"}, {"../evil.txt", "evil"}}));
                break;
            case Failure::RegistrationRefused:
                platform::files::SetReadOnly(environment.spath + "qvxreg.dat", true);
                break;
            case Failure::ConfigProMissing:
                fs::remove(work / "start/config.pro");
                break;
            case Failure::ArchiverMissing:
                fs::remove(moduleDir / "WinRAR.exe");
                break;
            case Failure::CancelDuringDownload: {
                catalogtest::Misbehaviour slow;
                slow.target = "download";
                slow.chunkBytes = 100;
                slow.chunkDelayMs = 20;
                server.Misbehave(slow);
                recorder.OnCall([this](const InstallRecorder::Call& call) {
                    if (call.kind == InstallRecorder::Kind::Detail &&
                        call.text.find("KB/s") != std::string::npos)
                        cancelRequested = 1;
                });
                break;
            }
            case Failure::DownloadBrokenOff: {
                catalogtest::Misbehaviour dropping;
                dropping.target = "download";
                dropping.dropAfter = 1000;
                server.Misbehave(dropping);
                break;
            }
        }
    }

    void ExpectNotInstalled(InstallOutcome outcome) {
        EXPECT_NE(outcome, InstallOutcome::Installed) << Dump();
        EXPECT_FALSE(recorder.Has(InstallRecorder::Kind::Phase, "该插件安装完毕")) << Dump();
        EXPECT_TRUE(TempFiles().empty());
    }

    fs::path GroupFolder() const { return InstallFolder().parent_path(); }
};

TEST_P(FailedInstall, UpgradeLeavesTheOldPluginAsItWas) {
    InstallOldVersion();
    const auto files = ChecksumList(InstallFolder());
    const std::string registration = ReadHostFile(work / "start/qvxreg.dat");
    Arrange(GetParam());

    ExpectNotInstalled(RunWorker());

    EXPECT_EQ(ChecksumList(InstallFolder()), files);
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), registration);
    EXPECT_EQ(Names(GroupFolder()),
              std::set<std::string>{testsupport::Utf8FromGbk(record.plugin_name)});
    EXPECT_FALSE(fs::exists(GroupFolder().parent_path() / "evil.txt"));
}

TEST_P(FailedInstall, FirstInstallLeavesNoFolder) {
    Arrange(GetParam());

    ExpectNotInstalled(RunWorker());

    EXPECT_TRUE(fs::is_empty(work / "plugins"));
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), "");
}

TEST_P(FailedInstall, GroupFolderOfAnotherPluginStays) {
    WriteHostFile(GroupFolder() / "other/other.dll", "another plug-in of the group");
    const auto group = ChecksumList(GroupFolder());
    Arrange(GetParam());

    ExpectNotInstalled(RunWorker());

    EXPECT_EQ(ChecksumList(GroupFolder()), group);
}

INSTANTIATE_TEST_SUITE_P(EveryStep, FailedInstall,
                         ::testing::Values(Failure::DamagedPartWay, Failure::RefusedEntry,
                                           Failure::RegistrationRefused, Failure::ConfigProMissing,
                                           Failure::ArchiverMissing, Failure::CancelDuringDownload,
                                           Failure::DownloadBrokenOff),
                         [](const ::testing::TestParamInfo<Failure>& info) {
                             return Name(info.param);
                         });

// A successful upgrade does what the archiver's overwrite did: the archive's
// files replace theirs, every other file of the folder stays, and nothing of
// the install is left beside the folder.
TEST_F(InstallWorkerTest, UpgradeReplacesArchiveFilesAndKeepsTheOthers) {
    const fs::path description = InstallFolder() / GbkName("说明.txt");
    WriteHostFile(description, "old description");
    WriteHostFile(InstallFolder() / "settings.ini", "written by the plug-in");
    fs::permissions(InstallFolder() / "settings.ini", fs::perms::owner_read);

    ASSERT_EQ(RunWorker(), InstallOutcome::Installed) << Dump();

    EXPECT_NE(ReadHostFile(description), "old description");
    EXPECT_EQ(ReadHostFile(InstallFolder() / "settings.ini"), "written by the plug-in");
    EXPECT_TRUE(
        fs::is_regular_file(InstallFolder() / "x64" / GbkName(record.plugin_name + ".dll")));
    EXPECT_EQ(Names(InstallFolder().parent_path()),
              std::set<std::string>{testsupport::Utf8FromGbk(record.plugin_name)});
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), ExpectedBlock());
}

}  // namespace
