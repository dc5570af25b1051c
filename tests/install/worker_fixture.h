#pragma once

// The install worker's test fixture: a module folder of the test's own with
// the real archiver, the demo catalogue, a start directory and a plug-in
// folder, and the sample plug-in record to install.
#include <gtest/gtest.h>
#include <json/value.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "catalog/catalog_api.h"
#include "catalog/catalog_test_env.h"
#include "env/env_entry.h"
#include "install/catalogue_downloads.h"
#include "install/install_paths.h"
#include "install/install_recorder.h"
#include "install/install_worker.h"
#include "platform/files.h"
#include "platform/sha256.h"
#include "registration/registration_file.h"
#include "support/message_box.h"

namespace installtest {

namespace fs = std::filesystem;
using install::InstallOutcome;
using Kind = InstallRecorder::Kind;
using testsupport::ReadHostFile;
using testsupport::WriteHostFile;

inline constexpr int kMeasureAttachment = 11;  // qvmeasure.zip: GBK names, 说明.txt among them

inline std::string WindowsFolder(const fs::path& host) {
    return platform::files::ToWindowsPath(testsupport::Utf8(host)) + "\\";
}

// The host path of a GBK name, as the program names it on disk.
inline fs::path GbkName(const std::string& gbk) {
    return testsupport::HostPath(testsupport::Utf8FromGbk(gbk));
}

// The sample plug-in whose current version is packed in `attachmentId`, as
// the catalogue sends it.
inline catalog::PluginRecord SampleRecord(int attachmentId) {
    for (const auto& group : catalogdemo::SampleCatalog().groups)
        for (const auto& plugin : group.plugins)
            for (const auto& version : plugin.versions)
                if (version.attachmentId == attachmentId && !version.instances.empty()) {
                    Json::Value object(Json::objectValue);
                    for (const auto& [key, text] :
                         catalogdemo::MakeRecord(group, plugin, version, version.instances.front()))
                        object[key] = text;
                    return catalog::PluginRecord::FromJson(object);
                }
    return {};
}

// A zip archive of stored files, written byte by byte.
inline std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& files) {
    auto crc32 = [](const std::string& data) {
        std::uint32_t crc = 0xffffffffu;
        for (unsigned char byte : data) {
            crc ^= byte;
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    auto put = [](std::string& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    std::string body, directory;
    for (const auto& [name, data] : files) {
        const auto size = static_cast<std::uint32_t>(data.size());
        const auto offset = static_cast<std::uint32_t>(body.size());
        std::string common;
        put(common, 20, 2);  // version needed
        put(common, 0, 2);   // flags: names in the code page
        put(common, 0, 2);   // stored
        put(common, 0, 4);   // time and date
        put(common, crc32(data), 4);
        put(common, size, 4);
        put(common, size, 4);
        put(common, static_cast<std::uint32_t>(name.size()), 2);
        put(common, 0, 2);  // extra field
        put(body, 0x04034b50, 4);
        body += common + name + data;
        put(directory, 0x02014b50, 4);
        put(directory, 20, 2);  // made by
        directory += common;
        put(directory, 0, 2);  // comment
        put(directory, 0, 2);  // disk
        put(directory, 0, 2);  // internal attributes
        put(directory, 0, 4);  // external attributes
        put(directory, offset, 4);
        directory += name;
    }
    std::string end;
    put(end, 0x06054b50, 4);
    put(end, 0, 4);
    put(end, static_cast<std::uint32_t>(files.size()), 2);
    put(end, static_cast<std::uint32_t>(files.size()), 2);
    put(end, static_cast<std::uint32_t>(directory.size()), 4);
    put(end, static_cast<std::uint32_t>(body.size()), 4);
    put(end, 0, 2);
    return body + directory + end;
}

class InstallWorkerTest : public CatalogTest {
  protected:
    InstallWorkerTest() {
        fs::copy_file(testsupport::HostPath(testsupport::U8(QVX_ARCHIVER_PATH)),
                      moduleDir / "WinRAR.exe");
        fs::create_directories(work / "start");
        fs::create_directories(work / "plugins");
        environment.spath = WindowsFolder(work / "start");
        environment.ppath = WindowsFolder(work / "plugins");
        WriteHostFile(work / "start/config.pro", "protkdat " + environment.spath + "qvxreg.dat");
        WriteHostFile(work / "start/qvxreg.dat", "");
        record = SampleRecord(kMeasureAttachment);
        // Messages shown through the seam land in the same record of calls.
        previousHandler_ =
            support::SetMessageBoxHandler([this](const std::string& text, support::MessageKind) {
                recorder.ShowMessage(text);
                return support::MessageAnswer::Ok;
            });
    }

    ~InstallWorkerTest() override { support::SetMessageBoxHandler(previousHandler_); }

    // Runs the worker on a thread of its own, as the install dialog does.
    InstallOutcome RunWorker() {
        InstallOutcome outcome = InstallOutcome::Stopped;
        std::thread worker([&] {
            outcome =
                install::InstallWorker(record, environment, recorder, downloads, cancelRequested);
        });
        worker.join();
        return outcome;
    }

    // Runs the worker, which must end as aborted after one message holding
    // `part`, nothing else reported.
    void ExpectStopWithMessage(const std::string& part) {
        EXPECT_EQ(RunWorker(), InstallOutcome::Aborted) << Dump();
        const auto calls = recorder.Calls();
        ASSERT_EQ(calls.size(), 1u) << Dump();
        EXPECT_EQ(calls[0].kind, InstallRecorder::Kind::Message);
        EXPECT_NE(calls[0].text.find(part), std::string::npos) << Dump();
    }

    fs::path InstallFolder() const {
        return work / "plugins" / GbkName(record.qun_name) / GbkName(record.plugin_name);
    }

    std::string ExpectedBlock() const {
        return registration::RegistrationFile::BuildInstallBlock(
            record.instance_protk,
            install::InstallFolder(environment.ppath, record.qun_name, record.plugin_name),
            record.instance_id);
    }

    std::string Dump() const {
        std::string text;
        for (const auto& call : recorder.Calls()) text += Describe(call) + "\n";
        return text;
    }

    bool DownloadRequested() const {
        for (const auto& request : server.Requests())
            if (request.target.find("method=download") != std::string::npos) return true;
        return false;
    }

    // The next downloads answer `bytes`, which the record describes as its archive.
    void ServeDownload(const std::string& bytes) {
        record.plugin_sha256 = platform::sha256::HexDigest(bytes);
        catalogtest::Misbehaviour rule;
        rule.target = "download";
        rule.body = bytes;
        rule.contentType = "application/octet-stream";
        server.Misbehave(rule);
    }

    testsupport::TempDir work;
    env::EnvEntry environment;  // the install dialog's copy of the current environment
    catalog::PluginRecord record;
    InstallRecorder recorder;
    std::atomic<std::int32_t> cancelRequested{0};
    install::CatalogueDownloads downloads;  // the demo catalogue's

  private:
    support::MessageBoxHandler previousHandler_;
};

}  // namespace installtest
