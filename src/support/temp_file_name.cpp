#include "support/temp_file_name.h"

#include <cstdio>
#include <ctime>
#include <random>

#include "platform/clock.h"
#include "platform/files.h"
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

}  // namespace

std::string MakeTempFileName() {
    const std::string folder = GetModuleFolder() + "temp\\";
    platform::files::CreateDirectory(folder);
    const platform::clock::LocalTime now = platform::clock::Now();
    std::minstd_rand random(static_cast<unsigned>(std::time(nullptr)));
    std::uniform_int_distribution<int> numbers(0, 32767);
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const std::string path = folder + TempName(now, numbers(random));
        if (!platform::files::Exists(path)) return path;
    }
    return {};
}

}  // namespace support
