// The archiver run exactly as the install worker runs it, from a module folder
// of the test's own, on the demo catalogue's archives: each must unpack into a
// folder with a Chinese name to the very files it was packed from.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "install/install_paths.h"
#include "platform/files.h"
#include "platform/process.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::HostPath;
using testsupport::ReadHostFile;
using testsupport::TempDir;
using testsupport::U8;
using testsupport::Utf8;

// Relative '/' path (UTF-8) to content, for every file below `root`.
std::map<std::string, std::string> FilesBelow(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        if (!item.is_regular_file()) continue;
        const std::u8string relative = fs::relative(item.path(), root).generic_u8string();
        files[{relative.begin(), relative.end()}] = ReadHostFile(item.path());
    }
    return files;
}

// The Windows form of a host folder, ending in a backslash.
std::string WindowsFolder(const fs::path& host) {
    return platform::files::ToWindowsPath(testsupport::Utf8(host)) + "\\";
}

struct DemoArchive {
    std::string file;     // in the demo catalogue's archive folder
    std::string fixture;  // the folder it was packed from
};

void PrintTo(const DemoArchive& archive, std::ostream* out) { *out << archive.file; }

class DemoArchives : public ::testing::TestWithParam<DemoArchive> {};

TEST_P(DemoArchives, UnpackToTheFilesTheyWerePackedFrom) {
    TempDir temp;
    const fs::path module = temp / "module";
    fs::create_directories(module / "temp");
    fs::copy_file(HostPath(QVX_ARCHIVER_PATH), module / "WinRAR.exe");
    // The worker downloads to a temporary file without an archive's extension.
    const fs::path download = module / "temp/qvx1.tmp";
    fs::copy_file(HostPath(QVX_DEMO_ARCHIVE_DIR) / GetParam().file, download);
    const fs::path folder = temp / U8(u8"插件/常用工具集/测量助手");

    const std::string commandLine = install::ArchiverCommandLine(
        WindowsFolder(module), platform::files::ToWindowsPath(testsupport::Utf8(download)),
        WindowsFolder(folder));
    ASSERT_EQ(platform::process::RunAndWait(commandLine), 0) << commandLine;

    EXPECT_EQ(FilesBelow(folder), FilesBelow(HostPath(QVX_DEMO_FIXTURE_DIR) / GetParam().fixture));
}

// One archive of each way of storing names: GBK without the UTF-8 flag (zip),
// UTF-16 (7z, also LZMA-compressed) and UTF-8 (tar.gz).
INSTANTIATE_TEST_SUITE_P(EachNameEncoding, DemoArchives,
                         ::testing::Values(DemoArchive{"qvmeasure.zip", "qvmeasure"},
                                           DemoArchive{"moldbase.7z", "moldbase"},
                                           DemoArchive{"autodim.tar.gz", "autodim"}),
                         [](const auto& info) { return info.param.fixture; });

}  // namespace
