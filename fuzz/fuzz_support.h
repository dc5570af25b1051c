#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the fuzz targets share: the check that reports a broken oracle, and a
// scratch folder for the files the readers under test read and write.
namespace fuzz {

// Ends the run with `what` (and `detail`) on standard error: libFuzzer keeps
// the input that broke the oracle as a crash file.
[[noreturn]] void Fail(const char* what, const char* file, int line, const std::string& detail);

#define FUZZ_CHECK(condition) \
    ((condition) ? void() : ::fuzz::Fail(#condition, __FILE__, __LINE__, std::string()))
#define FUZZ_CHECK_EQ(a, b)                                        \
    (((a) == (b)) ? void()                                         \
                  : ::fuzz::Fail(#a " == " #b, __FILE__, __LINE__, \
                                 ::fuzz::Shown(a) + "\n    vs " + ::fuzz::Shown(b)))

// Bytes and lists of them, printable, for the failure text.
std::string Shown(std::string_view bytes);
inline std::string Shown(const std::string& bytes) { return Shown(std::string_view(bytes)); }
inline std::string Shown(const char* text) { return Shown(std::string_view(text)); }
std::string Shown(const std::u16string& text);
std::string Shown(const std::vector<std::string>& lines);
std::string Shown(bool value);
std::string Shown(long long value);
inline std::string Shown(int value) { return Shown(static_cast<long long>(value)); }
inline std::string Shown(std::size_t value) { return Shown(static_cast<long long>(value)); }

// A folder of this process (inside $QVX_FUZZ_SCRATCH, else /dev/shm or the
// temporary folder), made on first use and removed at exit: its host path.
const std::string& ScratchFolder();

// The host path and the Windows path (GBK) of `name` inside the scratch folder.
std::string HostPath(std::string_view name);
std::string WindowsPath(std::string_view name);

// Writes or reads a whole file of the scratch folder on the host; Write makes
// the folders on the way.
void WriteHostFile(std::string_view name, std::string_view bytes);
std::string ReadHostFile(std::string_view name);
// Removes a file or folder of the scratch folder, with everything inside.
void RemoveHostFile(std::string_view name);

}  // namespace fuzz
