// 300 blocks spread over 3 registration files (ANSI, UTF-8 and UTF-16), every
// entry read with FindEntry. Reports the wall time of a whole pass and the
// number of file openings per entry.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "literal_reading.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "registration/reader_open_count.h"
#include "registration/registration_file.h"
#include "registration/registration_snapshot.h"

namespace {

using namespace registration;
using platform::codepage::CodePage;

constexpr int kBlocks = 300;
constexpr int kFiles = 3;

// Each block gets its own name, instance id 1000 + index, a revision of 1.(index % 10), and
// DELAY_START TRUE only when index is a multiple of 3. For index 7 that is plugin_7, 1007, 1.7 and
// FALSE.
std::string BlockText(int index) {
    const std::string name = "plugin_" + std::to_string(index);
    return "NAME " + name + "\r\nSTARTUP dll\r\nEXEC_FILE\tD:\\Plugins\\g\\" + name + "\\x64\\" +
           name + ".dll\r\nTEXT_DIR\tD:\\Plugins\\g\\" + name + "\\text\r\n#INSTANCE_ID\t" +
           std::to_string(1000 + index) + "\r\nREVISION 1." + std::to_string(index % 10) +
           "\r\nDELAY_START " + (index % 3 == 0 ? "TRUE" : "FALSE") +
           "\r\nALLOW_STOP TRUE\r\nEND\r\n";
}

// File 0 keeps the bytes as built. File 1 is the text read as GBK, then written as UTF-8 after a
// UTF-8 byte order mark. File 2 is the same text as UTF-16LE after an FF FE mark. The block text
// is ASCII, so each character there becomes its byte followed by a zero byte.
std::string Encoded(const std::string& text, int file) {
    if (file == 0) return text;
    const std::u16string wide = platform::codepage::ToWide(CodePage::Gbk, text);
    if (file == 1) return "\xEF\xBB\xBF" + platform::codepage::FromWide(CodePage::Utf8, wide);
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : wide) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// The registration files in a fresh temporary folder, removed at the end.
class RegistrationFiles {
  public:
    RegistrationFiles() {
        std::random_device seed;
        // Two random_device draws joined into the folder name make it unlikely to clash with a
        // folder that already exists in the temporary directory.
        folder_ = std::filesystem::temp_directory_path() /
                  ("qvx-bench-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(folder_);
        std::string texts[kFiles];
        // Block i goes to file i % 3, so each of the three files holds 100 blocks: file 0 gets 0,
        // 3, 6 and so on. names_ keeps all 300 names in block order.
        for (int i = 0; i < kBlocks; ++i) {
            texts[i % kFiles] += BlockText(i);
            names_.push_back("plugin_" + std::to_string(i));
        }
        for (int f = 0; f < kFiles; ++f) {
            const auto path = folder_ / ("reg" + std::to_string(f) + ".dat");
            std::ofstream(path, std::ios::binary) << Encoded(texts[f], f);
            // The readers are given the Windows form of each path, not the host path written just
            // above.
            files_.push_back(platform::files::ToWindowsPath(path.string()));
        }
    }
    // Removing the folder also deletes the three files, once the benchmark that built them ends.
    ~RegistrationFiles() { std::filesystem::remove_all(folder_); }

    const std::vector<std::string>& files() const { return files_; }
    const std::vector<std::string>& names() const { return names_; }

  private:
    std::filesystem::path folder_;
    std::vector<std::string> files_;
    std::vector<std::string> names_;
};

// One pass over every entry; `pass` answers how many entries it found.
template <typename Pass>
void Measure(benchmark::State& state, Pass pass) {
    RegistrationFiles data;
    std::uint64_t opens = 0;
    std::uint64_t entries = 0;
    for (auto _ : state) {
        // Only openings made inside the pass are counted, so building the files in the constructor
        // does not count.
        const auto before = ReaderOpenCount();
        // Every one of the 300 names exists, so any count below kBlocks means a lookup failed.
        if (pass(data.files(), data.names()) != kBlocks) state.SkipWithError("entry not found");
        opens += ReaderOpenCount() - before;
        entries += data.names().size();
    }
    // Both sums grow across all iterations, giving an average. For example, 3 openings per pass
    // over 300 entries gives 0.01.
    state.counters["opens_per_entry"] =
        benchmark::Counter(static_cast<double>(opens) / static_cast<double>(entries));
    state.counters["entries"] = benchmark::Counter(static_cast<double>(data.names().size()));
}

using Strings = std::vector<std::string>;

// The plug-in manager's loop: FindEntry for every name.
void BM_FindEveryEntry(benchmark::State& state) {
    Measure(state, [](const Strings& files, const Strings& names) {
        int found = 0;
        for (const std::string& name : names) {
            RegistrationEntry entry;
            // The bool result counts as 1 or 0.
            found += RegistrationFile::FindEntry(files, name, entry);
            // Keeps the filled entry from being optimised away, so the lookup is really done.
            benchmark::DoNotOptimize(entry);
        }
        return found;
    });
}

// The same pass on the files read once.
void BM_FindEveryEntry_Snapshot(benchmark::State& state) {
    Measure(state, [](const Strings& files, const Strings& names) {
        // The snapshot is built inside the pass, so its reading of the files is timed and counted
        // on every iteration.
        const RegistrationSnapshot snapshot(files);
        int found = 0;
        for (const std::string& name : names) {
            RegistrationEntry entry;
            found += snapshot.FindEntry(name, entry);
            benchmark::DoNotOptimize(entry);
        }
        return found;
    });
}

// For comparison: reading the file anew for the block test and for every key.
void BM_FindEveryEntry_ReadingPerKey(benchmark::State& state) {
    Measure(state, [](const Strings& files, const Strings& names) {
        int found = 0;
        for (const std::string& name : names) {
            RegistrationEntry entry;
            found += literal::FindEntry(files, name, entry);
            benchmark::DoNotOptimize(entry);
        }
        return found;
    });
}

// The unit only changes how the times are reported, not what is measured.
BENCHMARK(BM_FindEveryEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindEveryEntry_Snapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindEveryEntry_ReadingPerKey)->Unit(benchmark::kMillisecond);

}  // namespace
