#include "support/temp_file_name.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <random>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process_snapshot.h"
#include "support/delete_file.h"
#include "support/module_folder.h"

namespace support {
namespace {

// Far more draws than there are numbers: only a folder that already holds
// every name of this millisecond gets this far.
constexpr int kMaxDraws = 1 << 20;

std::string TempName(const platform::clock::LocalTime& t, int number) {
    char name[64];
    std::snprintf(name, sizeof name, "%04d%02d%02d%02d%02d%02d%03d%06d.tmp", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, t.millisecond, number);
    return name;
}

// Seventeen digits of local time, six of a random number, ".tmp".
bool IsDownloadName(std::string_view name) {
    constexpr std::size_t kDigits = 23;
    constexpr std::string_view kSuffix = ".tmp";
    if (name.size() != kDigits + kSuffix.size() || !name.ends_with(kSuffix)) return false;
    for (std::size_t i = 0; i < kDigits; ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
}

// The numbers of the names, one sequence for the whole program: downloads
// that run side by side draw different names within one millisecond too,
// before any of their files exists.
int DrawNumber() {
    static std::mutex mutex;
    static std::minstd_rand random(static_cast<unsigned>(std::time(nullptr)));
    std::uniform_int_distribution<int> numbers(0, 32767);
    const std::lock_guard lock(mutex);
    return numbers(random);
}

bool AnotherRunGoesOn() {
    const platform::processes::ProcessEntry self = platform::processes::CurrentProcess();
    for (const auto& process : platform::processes::SnapshotProcesses()) {
        if (process.id != self.id && process.executableName == self.executableName) return true;
    }
    return false;
}

}  // namespace

std::string MakeTempFileName() {
    const std::string folder = GetModuleFolder() + "temp\\";
    platform::files::CreateDirectory(folder);
    const platform::clock::LocalTime now = platform::clock::Now();
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const std::string path = folder + TempName(now, DrawNumber());
        if (!platform::files::Exists(path)) return path;
    }
    return {};
}

void RemoveStaleDownloads() {
    const std::string moduleFolder = GetModuleFolder();
    if (moduleFolder.empty()) return;
    const std::string folder = moduleFolder + "temp\\";
    const auto entries = platform::files::ListDirectory(folder);
    if (!entries || AnotherRunGoesOn()) return;
    for (const platform::files::DirectoryEntry& entry : *entries) {
        if (!IsDownloadName(entry.name) || entry.attributes.directory || entry.attributes.link)
            continue;
        DeleteFileEvenIfReadOnly(folder + entry.name);
    }
}

}  // namespace support
