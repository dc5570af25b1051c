// bench_download: the install worker's download of a 256 MiB answer from the
// demo catalogue on 127.0.0.1, hashed as it is written and checked against the
// record's plugin_sha256, against `curl -o` of the same URL, side by side
// in one run. Each is timed three times, alternating, and the fastest time
// counts: the demo server does most of the work for both, and the machine is
// shared, so single timings vary.
// Prints both rates and the ratio worker / curl (1.0: as fast as curl).
//
//   build/bench/download/bench_download [MiB]
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "catalog/catalog_api.h"
#include "catalog/catalog_host.h"
#include "catalog/demo_catalog.h"
#include "env/env_entry.h"
#include "install/catalogue_downloads.h"
#include "install/install_recorder.h"
#include "install/install_worker.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/process.h"
#include "platform/sha256.h"
#include "platform/ticks.h"
#include "support/message_box.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using installtest::InstallRecorder;

std::string Windows(const fs::path& host) { return platform::files::ToWindowsPath(host.string()); }

// Milliseconds from the worker's start until its download is complete.
double TimeWorker(const catalog::PluginRecord& record, const env::EnvEntry& environment) {
    InstallRecorder recorder;
    std::atomic<std::uint64_t> downloadedAt{0};
    recorder.OnCall([&](const InstallRecorder::Call& call) {
        if (call.kind == InstallRecorder::Kind::Detail && call.text == "下载完成")
            downloadedAt = platform::ticks::Milliseconds();
    });
    std::atomic<std::int32_t> cancel{0};
    const std::uint64_t start = platform::ticks::Milliseconds();
    install::CatalogueDownloads downloads;
    install::InstallWorker(record, environment, recorder, downloads, cancel);
    if (downloadedAt == 0) {
        std::fprintf(stderr, "the worker's download failed\n");
        std::exit(1);
    }
    return static_cast<double>(downloadedAt - start);
}

// The hex SHA-256 of the demo catalogue's huge answer: `bytes` times 'x'.
std::string FillSha256(long long bytes) {
    const std::string block(1024 * 1024, 'x');
    platform::sha256::Hasher hasher;
    for (long long left = bytes; left > 0; left -= static_cast<long long>(block.size()))
        hasher.Update(std::string_view(block).substr(
            0, static_cast<std::size_t>(std::min<long long>(left, block.size()))));
    return platform::sha256::ToHex(hasher.Finish());
}

// Only the program's own path is mapped from its Windows form: curl is given
// the output file as the host names it.
double TimeCurl(const std::string& url, const fs::path& output) {
    const std::string line = "\"" + Windows("/usr/bin/curl") + "\" -s -f -o \"" +
                             output.generic_string() + "\" \"" + url + "\"";
    const std::uint64_t start = platform::ticks::Milliseconds();
    const auto exitCode = platform::process::RunAndWait(line);
    const std::uint64_t end = platform::ticks::Milliseconds();
    if (exitCode != 0) {
        std::fprintf(stderr, "curl failed\n");
        std::exit(1);
    }
    fs::remove(output);
    return static_cast<double>(end - start);
}

}  // namespace

int main(int argc, char** argv) {
    const long long mebibytes = argc > 1 ? std::atoll(argv[1]) : 256;
    const long long bytes = mebibytes * 1024 * 1024;

    testsupport::TempDir module;
    testsupport::TempDir work;
    fs::create_directories(module / "config");
    platform::SetExecutableFolderForTesting(module.path().string());
    support::SetMessageBoxHandler(
        [](const std::string&, support::MessageKind) { return support::MessageAnswer::Ok; });
    env::EnvEntry environment;
    environment.spath = Windows(work.path()) + "\\";
    environment.ppath = Windows(work.path()) + "\\";

    catalogtest::DemoCatalog server;
    catalog::SetCatalogHostForTesting(server.host());
    catalogtest::Misbehaviour huge;
    huge.target = "download";
    huge.fillBytes = bytes;
    server.Misbehave(huge);

    catalog::PluginRecord record;
    record.qun_name = "bench";
    record.plugin_name = "download";
    record.attachment_id = 11;
    record.plugin_sha256 = FillSha256(bytes);
    const std::string url = catalog::CatalogApi::DownloadUrl(
        *catalog::ParseCatalogHost(server.host()), record.attachment_id);

    double worker = 1e300, curl = 1e300;
    for (int round = 0; round < 3; ++round) {
        worker = std::min(worker, TimeWorker(record, environment));
        curl = std::min(curl, TimeCurl(url, work / "curl.out"));
    }
    const double mib = static_cast<double>(mebibytes);
    std::printf("download of %lld MiB from 127.0.0.1 (the worker checks its SHA-256)\n", mebibytes);
    std::printf("  worker: %8.0f ms  %8.1f MiB/s\n", worker, mib / (worker / 1000.0));
    std::printf("  curl -o: %7.0f ms  %8.1f MiB/s\n", curl, mib / (curl / 1000.0));
    std::printf("ratio worker/curl (speed): %.2f\n", curl / worker);
    catalog::SetCatalogHostForTesting("");
    return 0;
}
