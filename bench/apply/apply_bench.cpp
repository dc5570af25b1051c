// bench_apply: `qvxctl apply` of a list of 30 plug-ins on an empty seat, the
// demo catalogue on 127.0.0.1 answering every request after 20 ms, against
// the same 30 installs one after another through the install worker. Each is
// timed three times, alternating, on a seat emptied before each run, and the
// fastest time counts, as the machine is shared.
// Prints both times and the ratio apply / one after another (target: 0.5 or
// less); then, where the `eatmydata` program is installed, the same run
// again under it, where every sync of the disk returns at once: what the
// syncs of the journaled changes cost.
//
// The seat is made in the temporary folder (TMPDIR). What stays one at a
// time, unpacking and registration, waits there for each journaled change to
// reach the disk; on a disk that other programs keep busy that wait grows
// and the ratio with it. On a RAM disk the ratio shows the overlap alone.
//
//   build/bench/apply/bench_apply
//   TMPDIR=/dev/shm build/bench/apply/bench_apply
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_api.h"
#include "catalog/catalog_host.h"
#include "catalog/demo_catalog.h"
#include "env/env_entry.h"
#include "env/env_store.h"
#include "install/catalogue_downloads.h"
#include "install/install_recorder.h"
#include "install/install_worker.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/ticks.h"
#include "support/message_box.h"
#include "testsupport/program_run.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPlugins = 30;
constexpr int kDelayMs = 20;
constexpr const char* kWithoutSyncs = "--without-syncs";

std::string Windows(const fs::path& host) { return platform::files::ToWindowsPath(host.string()); }

[[noreturn]] void Quit(const std::string& why) {
    std::fprintf(stderr, "bench_apply: %s\n", why.c_str());
    std::exit(1);
}

// A seat as qvxctl finds it: its module folder (qvxctl, the archiver as
// WinRAR.exe, config\env.json with one Creo 7.0 environment, config\qvx.ini
// naming the demo catalogue as proxy), a start folder and a plug-in folder.
class Seat {
  public:
    explicit Seat(int port) {
        for (const char* folder : {"module/config", "module/temp", "creo/M060", "Work"})
            fs::create_directories(dir_ / folder);
        testsupport::WriteHostFile(dir_ / "creo/parametric.exe", "");
        testsupport::WriteHostFile(dir_ / "creo/creo.ico", "");
        fs::copy_file(QVX_QVXCTL_PATH, dir_ / "module/qvxctl");
        fs::copy_file(QVX_ARCHIVER_PATH, dir_ / "module/WinRAR.exe");
        testsupport::WriteHostFile(
            dir_ / "module/config/qvx.ini",
            "[PROXY]\r\nADDR=127.0.0.1\r\nPORT=" + std::to_string(port) + "\r\n");
        platform::SetExecutableFolderForTesting((dir_ / "module").string());
        environment_.name = "bench";
        environment_.vb = "Creo7.0";
        environment_.vs = "M060";
        environment_.bit = 64;
        environment_.epath = Folder("creo") + "parametric.exe";
        environment_.mpath = Folder("creo/M060");
        environment_.spath = Folder("Work");
        environment_.ppath = Folder("Plugin");
        environment_.ipath = Folder("creo") + "creo.ico";
        environment_.iscurr = 1;
        if (!env::EnvStore::Save({environment_})) Quit("cannot write env.json");
    }

    const env::EnvEntry& environment() const { return environment_; }
    fs::path Path(const char* relative) const { return dir_ / relative; }

    // No plug-in installed: an empty plug-in folder and registration file.
    void Empty() const {
        fs::remove_all(dir_ / "Plugin");
        fs::create_directories(dir_ / "Plugin");
        testsupport::WriteHostFile(dir_ / "Work/config.pro",
                                   "protkdat " + environment_.spath + "qvxreg.dat\r\n");
        testsupport::WriteHostFile(dir_ / "Work/qvxreg.dat", "");
    }

    // How many of `names` the registration file holds.
    int Registered(const std::vector<std::string>& names) const {
        const std::string text = testsupport::ReadHostFile(dir_ / "Work/qvxreg.dat");
        return static_cast<int>(std::count_if(names.begin(), names.end(), [&](const auto& name) {
            return text.find("NAME " + name + "\r\n") != std::string::npos;
        }));
    }

  private:
    std::string Folder(const char* relative) const { return Windows(dir_ / relative) + "\\"; }

    testsupport::TempDir dir_;
    env::EnvEntry environment_;
};

// The catalogue's records of the filler plug-ins, in their order.
catalog::PluginRecordList FillerRecords(const env::EnvEntry& environment) {
    catalog::PluginRecordList all, fillers;
    if (!catalog::CatalogApi::Search(catalog::Catalogue(), "", environment.bit, environment.vb,
                                     all))
        Quit("the catalogue's search failed");
    for (const catalog::PluginRecord& record : all)
        if (record.plugin_name.rfind("fill", 0) == 0) fillers.push_back(record);
    if (fillers.size() != static_cast<std::size_t>(kPlugins)) Quit("too few filler plug-ins");
    return fillers;
}

double Since(std::uint64_t start) {
    return static_cast<double>(platform::ticks::Milliseconds() - start);
}

double TimeOneAfterAnother(const Seat& seat, const catalog::PluginRecordList& records) {
    seat.Empty();
    const std::atomic<std::int32_t> cancel{0};
    const std::uint64_t start = platform::ticks::Milliseconds();
    for (const catalog::PluginRecord& record : records) {
        installtest::InstallRecorder recorder;
        install::CatalogueDownloads downloads;
        if (install::InstallWorker(record, seat.environment(), recorder, downloads, cancel) !=
            install::InstallOutcome::Installed)
            Quit("an install failed: " + recorder.LogText());
    }
    return Since(start);
}

double TimeApply(const Seat& seat, const fs::path& list, const fs::path& scratch) {
    seat.Empty();
    const std::uint64_t start = platform::ticks::Milliseconds();
    const testsupport::ProgramResult result =
        testsupport::RunProgram(seat.Path("module/qvxctl"), {"apply", list.string()}, scratch);
    const double elapsed = Since(start);
    if (result.exitCode != 0) Quit("qvxctl apply failed:\n" + result.err);
    return elapsed;
}

}  // namespace

// The same bench run again under eatmydata, which turns every sync into
// nothing: its lines, or a note that it could not run.
void RunWithoutSyncs(const char* self) {
    const fs::path eatmydata = "/usr/bin/eatmydata";
    if (!fs::exists(eatmydata)) {
        std::printf("without syncs: not measured (no %s)\n", eatmydata.c_str());
        return;
    }
    const testsupport::TempDir scratch;
    const testsupport::ProgramResult result = testsupport::RunProgram(
        eatmydata, {fs::absolute(self).string(), kWithoutSyncs}, scratch.path());
    if (result.exitCode != 0) Quit("the run without syncs failed:\n" + result.err);
    std::printf("%s", result.out.c_str());
}

int main(int argc, char** argv) {
    const bool withoutSyncs = argc > 1 && std::string(argv[1]) == kWithoutSyncs;
    support::SetMessageBoxHandler([](const std::string& text, support::MessageKind) {
        std::fprintf(stderr, "message: %s\n", text.c_str());
        return support::MessageAnswer::Ok;
    });
    catalogtest::DemoCatalog server(kPlugins);
    catalog::SetCatalogHostForTesting(server.host());
    const Seat seat(server.port());
    const catalog::PluginRecordList records = FillerRecords(seat.environment());
    std::vector<std::string> names;
    std::string list;
    for (const catalog::PluginRecord& record : records) {
        names.push_back(record.plugin_name);
        list += record.plugin_name + "\n";
    }
    const testsupport::TempDir scratch;
    testsupport::WriteHostFile(scratch / "plugins.txt", list);

    catalogtest::Misbehaviour slow;
    slow.target = "any";
    slow.delayMs = kDelayMs;
    server.Misbehave(slow);

    double oneAfterAnother = 1e300, apply = 1e300;
    for (int round = 0; round < 3; ++round) {
        oneAfterAnother = std::min(oneAfterAnother, TimeOneAfterAnother(seat, records));
        if (seat.Registered(names) != kPlugins) Quit("the worker left plug-ins out");
        apply = std::min(apply, TimeApply(seat, scratch / "plugins.txt", scratch.path()));
        if (seat.Registered(names) != kPlugins) Quit("apply left plug-ins out");
    }
    std::printf("apply of %d plug-ins on an empty seat, catalogue delay %d ms%s\n", kPlugins,
                kDelayMs, withoutSyncs ? ", WITHOUT SYNCS (eatmydata)" : "");
    std::printf("  qvxctl apply:              %7.0f ms\n", apply);
    std::printf("  worker, one after another: %7.0f ms\n", oneAfterAnother);
    std::printf("ratio apply / one after another: %.2f (target 0.5 or less)\n",
                apply / oneAfterAnother);
    catalog::SetCatalogHostForTesting("");
    if (!withoutSyncs) RunWithoutSyncs(argv[0]);
    return 0;
}
