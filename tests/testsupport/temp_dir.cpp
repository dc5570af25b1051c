/*
 * Makes a fresh folder per test and removes it with its contents, and converts between UTF-8 text
 * and host paths. TempDir picks a random name under the base folder and tries again when the name
 * is taken. Its destructor makes every entry writable before deleting the tree. The path helpers
 * pass bytes through u8string, so the same UTF-8 names hold on Linux and Windows.
 */
#include "testsupport/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace testsupport {
namespace {

// Where the temporary folders go: the folder QVX_TEST_TEMP names when set
// (the full-disk tests run with a small file system of their own there),
// else the system's temporary folder.
std::filesystem::path TemporaryBase() {
    if (const char* folder = std::getenv("QVX_TEST_TEMP"); folder && *folder) return folder;
    return std::filesystem::temp_directory_path();
}

}  // namespace

TempDir::TempDir() {
    // One generator per process, seeded once, serves every TempDir.
    static std::mt19937_64 random{std::random_device{}()};
    const std::filesystem::path base = TemporaryBase();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = base / ("qvx-test-" + std::to_string(random()));
        // create_directory answers false when the folder already exists, so a clash tries another
        // name.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder could be created");
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Tests may leave read-only files behind; make everything writable first.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // Links are skipped because permissions would change the file they point to, which may lie
        // outside the folder.
        if (!it->is_symlink(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::operator/(std::string_view relative) const {
    return path_ / HostPath(relative);
}

std::filesystem::path HostPath(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::string ReadHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteHostFile(const std::filesystem::path& path, std::string_view bytes) {
    // Missing parent folders are made first.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testsupport
