// bench_manager: one refresh of the plug-in manager's list (config.pro and the
// registration files read, then GetInstanceByID for every block) over 300
// blocks with instance ids in three registration files (ANSI, UTF-8, UTF-16),
// the demo catalogue on 127.0.0.1 answering each request after 20 ms. Beside it, the
// same 300 requests sent one after another. Each is timed three times and the
// fastest counts, as the machine is shared.
// Prints both times, the ratio refresh / one-after-another (target: 0.25 or
// less) and the file opens of one refresh (target: one per registration file,
// and config.pro once).
//
//   build/bench/manager/bench_manager
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_api.h"
#include "catalog/catalog_host.h"
#include "catalog/demo_catalog.h"
#include "manager/latest_records.h"
#include "manager/list.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/ticks.h"
#include "registration/config_pro.h"
#include "registration/reader_open_count.h"
#include "registration/registration_test_support.h"
#include "support/message_box.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using registration::FileEncoding;

constexpr int kBlocks = 300;
constexpr int kDelayMs = 20;

std::string Windows(const fs::path& host) { return platform::files::ToWindowsPath(host.string()); }

// The Creo7.0 64-bit instances of every sample plug-in version.
std::vector<const catalogdemo::Instance*> SampleInstances() {
    std::vector<const catalogdemo::Instance*> instances;
    for (const catalogdemo::Group& group : catalogdemo::SampleCatalog().groups)
        for (const catalogdemo::Plugin& plugin : group.plugins)
            for (const catalogdemo::Version& version : plugin.versions)
                if (auto* instance =
                        catalogdemo::FindInstance(plugin.id, version.no, "Creo7.0", 64))
                    instances.push_back(instance);
    return instances;
}

// A start directory whose config.pro names three registration files, one per
// encoding, holding kBlocks blocks between them; the last is protk.dat.
void WriteStartDirectory(const testsupport::TempDir& start) {
    const std::vector<const catalogdemo::Instance*> instances = SampleInstances();
    const char* names[] = {"ansi.dat", "utf8.dat", "protk.dat"};
    const FileEncoding encodings[] = {FileEncoding::Ansi, FileEncoding::Utf8,
                                      FileEncoding::Utf16LE};
    std::string configPro;
    for (int f = 0; f < 3; ++f) {
        std::string text;
        for (int b = f; b < kBlocks; b += 3) {
            const catalogdemo::Instance& instance =
                *instances[static_cast<std::size_t>(b) % instances.size()];
            text += "NAME 插件" + std::to_string(b) + "\r\nSTARTUP " + instance.type +
                    "\r\nEXEC_FILE D:\\p\\x.dll\r\nTEXT_DIR D:\\p\\text\r\n#INSTANCE_ID\t" +
                    std::to_string(instance.id) + "\r\nREVISION 1.0.0\r\nEND\r\n";
        }
        testsupport::WriteHostFile(start / names[f],
                                   registration::testing::EncodeText(text, encodings[f]));
        configPro += "protkdat " + Windows(start / names[f]) + "\r\n";
    }
    testsupport::WriteHostFile(start / "config.pro", configPro);
}

double Elapsed(std::uint64_t since) {
    return static_cast<double>(platform::ticks::Milliseconds() - since);
}

}  // namespace

int main() {
    testsupport::TempDir module;
    testsupport::TempDir start;
    fs::create_directories(module / "config");
    fs::create_directories(module / "temp");
    platform::SetExecutableFolderForTesting(module.path().string());
    std::vector<std::string> shown;
    support::SetMessageBoxHandler([&](const std::string& text, support::MessageKind) {
        shown.push_back(text);
        return support::MessageAnswer::Ok;
    });
    WriteStartDirectory(start);
    env::EnvEntry environment;
    environment.spath = Windows(start.path()) + "\\";
    environment.bit = 64;
    environment.vb = "Creo7.0";

    catalogtest::DemoCatalog server;
    catalog::SetCatalogHostForTesting(server.host());
    catalogtest::Misbehaviour slow;
    slow.target = "GetInstanceByID";
    slow.delayMs = kDelayMs;
    server.Misbehave(slow);

    double refresh = 1e300, oneByOne = 1e300;
    std::uint64_t opens = 0, setupOpens = 0;
    std::size_t rows = 0, answered = 0;
    for (int round = 0; round < 3; ++round) {
        const std::uint64_t opensBefore = registration::ReaderOpenCount();
        std::uint64_t began = platform::ticks::Milliseconds();
        const manager::ManagerList list =
            manager::ReadManagerList(catalog::Catalogue(), environment);
        refresh = std::min(refresh, Elapsed(began));
        opens = registration::ReaderOpenCount() - opensBefore;
        rows = list.entries.size();
        answered = static_cast<std::size_t>(std::count_if(
            list.records.begin(), list.records.end(),
            [](const catalog::PluginRecord& record) { return record.plugin_id > 0; }));

        began = platform::ticks::Milliseconds();
        catalog::PluginRecord record;
        for (const registration::RegistrationEntry& entry : list.entries)
            catalog::CatalogApi::GetInstanceByID(catalog::Catalogue(), entry.instance_id,
                                                 entry.startup, environment.bit, environment.vb,
                                                 record);
        oneByOne = std::min(oneByOne, Elapsed(began));
    }
    // The config.pro readings of a refresh: its setup test and file list.
    const std::uint64_t configBefore = registration::ReaderOpenCount();
    std::vector<std::string> files;
    registration::InspectRegistrationFiles(environment.spath, files);
    setupOpens = registration::ReaderOpenCount() - configBefore;

    std::printf(
        "manager refresh: %zu blocks in %zu registration files, %zu answered, "
        "catalogue delay %d ms, %zu requests at a time\n",
        rows, files.size(), answered, kDelayMs, manager::kConcurrentInstanceRequests);
    std::printf("  refresh:            %8.0f ms\n", refresh);
    std::printf("  requests one by one: %7.0f ms\n", oneByOne);
    std::printf("ratio refresh/one-by-one: %.3f (target <= 0.25)\n", refresh / oneByOne);
    std::printf(
        "file opens per refresh: %llu (config.pro %llu, registration files %llu; "
        "target %zu: the registration files and config.pro once)\n",
        static_cast<unsigned long long>(opens), static_cast<unsigned long long>(setupOpens),
        static_cast<unsigned long long>(opens - setupOpens), files.size() + 1);
    std::printf("messages shown: %zu\n", shown.size());
    catalog::SetCatalogHostForTesting("");
    return 0;
}
