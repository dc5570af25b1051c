// The archiver stand-in run as the worker runs it: the real program, started
// from a Windows command line, on archives written by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archiver/test_archives.h"
#include "platform/files.h"
#include "platform/process.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using archivertest::Format;
using testsupport::ReadHostFile;
using testsupport::TempDir;
using testsupport::WriteHostFile;

// Wraps the Windows form in double quotes; quotes inside the path are not escaped.
std::string Quoted(const fs::path& hostPath) {
    return "\"" + platform::files::ToWindowsPath(hostPath.string()) + "\"";
}

// The worker's command line, with the destination folder ending in a backslash.
std::optional<int> RunArchiver(const fs::path& archive, const fs::path& folder,
                               const std::string& switches = "-ibck -o+ -inul") {
    // The backslash just before the closing quote matches the worker's command line. The parser
    // tests show that the C runtime splits it as a trailing quote and the archiver turns it back
    // into a backslash.
    const std::string folderText = platform::files::ToWindowsPath(folder.string()) + "\\";
    // RunAndWait yields the exit code as an optional, which the tests compare with plain ints.
    return platform::process::RunAndWait(Quoted(QVX_ARCHIVER_PATH) + " x " + switches + " " +
                                         Quoted(archive) + " \"" + folderText + "\"");
}

// Every regular file below `root`, as relative '/' paths.
std::vector<std::string> FilesBelow(const fs::path& root) {
    std::vector<std::string> files;
    // Directory iteration order is unspecified, hence the sort below, which gives stable
    // comparisons.
    for (const auto& item : fs::recursive_directory_iterator(root))
        if (item.is_regular_file()) files.push_back(fs::relative(item.path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}

// Each test below runs once per archive format from the instantiation list.
class ArchiverFormats : public ::testing::TestWithParam<Format> {};

TEST_P(ArchiverFormats, ExtractsEveryEntryWithItsPathIntoANewFolder) {
    TempDir temp;
    const fs::path archive = temp / "plugin.bin";
    // A folder entry, non-ASCII names, a 100000-byte file, an empty file and a nested path; the
    // folder entry adds no file, so four files are expected.
    archivertest::WriteArchive(
        archive, GetParam(),
        {archivertest::Folder("text/"), archivertest::File("text/消息.txt", "msg"),
         archivertest::File("测量.dll", std::string(100000, 'x')),
         archivertest::File("empty.txt", ""), archivertest::File("a/b/c/深.dat", "deep")});
    // The destination and its parents do not exist yet, so the archiver has to create the whole
    // chain.
    const fs::path folder = temp / testsupport::Utf8FromGbk("插件/tools/测量");

    ASSERT_EQ(RunArchiver(archive, folder), 0);

    EXPECT_EQ(ReadHostFile(folder / testsupport::Utf8FromGbk("text/消息.txt")), "msg");
    EXPECT_EQ(ReadHostFile(folder / testsupport::Utf8FromGbk("测量.dll")),
              std::string(100000, 'x'));
    EXPECT_TRUE(fs::is_regular_file(folder / "empty.txt"));
    EXPECT_EQ(ReadHostFile(folder / testsupport::Utf8FromGbk("a/b/c/深.dat")), "deep");
    // An exact count of 4 catches any temporary file left from writing the entries.
    EXPECT_EQ(FilesBelow(folder).size(), 4u) << "no temporary files are left behind";
}

// The name generator gives each instance the format's readable name.
INSTANTIATE_TEST_SUITE_P(All, ArchiverFormats,
                         ::testing::Values(Format::ZipUtf8, Format::ZipGbk, Format::SevenZip,
                                           Format::Tar, Format::TarGz),
                         [](const auto& info) { return archivertest::FormatName(info.param); });

TEST(Archiver, GbkNamesReallyAreStoredAsGbkInTheZip) {
    TempDir temp;
    archivertest::WriteArchive(temp / "a.zip", Format::ZipGbk,
                               {archivertest::File("测量.txt", "")});
    // 测量 in code page 936.
    EXPECT_NE(ReadHostFile(temp / "a.zip").find("\xb2\xe2\xc1\xbf"), std::string::npos);
}

TEST(Archiver, ReadsStoredRarWithGbkAndUnicodeNames) {
    // The same archive is written once in each name mode of the stored RAR.
    for (bool unicode : {false, true}) {
        TempDir temp;
        archivertest::WriteStoredRar(temp / "a.rar",
                                     {archivertest::File("工具\\说明.txt", "rar text"),
                                      archivertest::File("top.txt", "top")},
                                     unicode);
        ASSERT_EQ(RunArchiver(temp / "a.rar", temp / "out"), 0) << "unicode " << unicode;
        // A backslash inside a RAR entry name becomes a folder level.
        EXPECT_EQ(ReadHostFile(temp / testsupport::Utf8FromGbk("out/工具/说明.txt")), "rar text");
        EXPECT_EQ(ReadHostFile(temp / "out/top.txt"), "top");
    }
}

// Entries that would land outside the folder are refused; the rest is
// extracted and the exit code says that not everything was.
TEST(Archiver, RefusesEveryEntryThatWouldLandOutsideTheFolder) {
    TempDir temp;
    const fs::path outside = temp / "outside";
    fs::create_directories(outside);
    // Parent climbs, a host absolute path, drive-absolute, drive-relative, UNC, a ".. " with a
    // trailing space, and a name with a stream colon.
    const std::vector<std::string> hostile = {
        "../evil.txt",
        "a/../../evil.txt",
        "..\\evil.txt",
        (outside / "absolute.txt").string(),
        "C:\\evil.txt",
        "C:evil.txt",
        "\\\\server\\share\\evil.txt",
        ".. /evil.txt",
        "name:stream",
    };
    for (Format format : {Format::ZipGbk, Format::Tar}) {
        for (const std::string& name : hostile) {
            SCOPED_TRACE(archivertest::FormatName(format) + " " + name);
            TempDir work;
            const fs::path folder = work / "x/out";
            // The archive is rewritten each time, while work is fresh per name, so FilesBelow sees
            // only this run's output.
            const fs::path archive = temp / "a";
            archivertest::WriteArchive(
                archive, format,
                {archivertest::File("good.txt", "good"), archivertest::File(name, "evil")});
            // Exit code 1 means some entries were refused and the rest extracted.
            EXPECT_EQ(RunArchiver(archive, folder), 1);
            EXPECT_EQ(ReadHostFile(folder / "good.txt"), "good");
            // Checking all of work also catches a file written beside out, in x.
            EXPECT_EQ(FilesBelow(work.path()), std::vector<std::string>{"x/out/good.txt"});
            EXPECT_TRUE(fs::is_empty(outside));
        }
    }
}

// Entries named like Windows devices are refused as well: on Windows, opening
// them opens the device. The rest is extracted, and the exit code says that not
// everything was.
TEST(Archiver, RefusesEntriesNamedLikeWindowsDevices) {
    for (Format format : {Format::ZipGbk, Format::Tar}) {
        SCOPED_TRACE(archivertest::FormatName(format));
        TempDir temp;
        const fs::path folder = temp / "out";
        archivertest::WriteArchive(
            temp / "a.bin", format,
            {archivertest::File("good.txt", "good"), archivertest::File("CON", "con"),
             archivertest::File("plug/nul.txt", "nul"), archivertest::File("com1.dll", "com"),
             archivertest::File("plug/Lpt3 .txt", "lpt"), archivertest::File("CONOUT$", "out"),
             archivertest::File("plug/conin$.txt", "in"), archivertest::File("COM0", "com0"),
             archivertest::File("plug/ok.txt", "ok")});
        EXPECT_EQ(RunArchiver(temp / "a.bin", folder), 1);
        EXPECT_EQ(FilesBelow(folder), (std::vector<std::string>{"good.txt", "plug/ok.txt"}));
    }
}

// Every link below `root`, as relative '/' paths.
std::vector<std::string> LinksBelow(const fs::path& root) {
    // Not sorted, since the result is only compared with an empty list.
    std::vector<std::string> links;
    for (const auto& item : fs::recursive_directory_iterator(root))
        if (item.is_symlink()) links.push_back(fs::relative(item.path(), root).string());
    return links;
}

// Windows plug-ins have no use for links: symbolic and hard link entries are
// skipped, so that no link, nor a chain of links that each look harmless, can
// lead out of the folder. The other entries are extracted as usual.
TEST(Archiver, SkipsLinkEntries) {
    struct Case {
        std::string what;
        std::vector<archivertest::Entry> links;
    };
    const Case cases[] = {
        {"a link to the folder, then one through it",
         {archivertest::SymbolicLink("sub/up", ".."),
          archivertest::SymbolicLink("sub/esc", "up/../outside/secret.txt")}},
        {"a link to itself, then one climbing through it",
         {archivertest::SymbolicLink("l", "."),
          archivertest::SymbolicLink("a/x", "../l/../outside/secret.txt")}},
        {"links pointing out by their text",
         {archivertest::SymbolicLink("up", "../outside"),
          archivertest::SymbolicLink("sub/deep", "../../outside/secret.txt"),
          archivertest::SymbolicLink("abs", "/etc/passwd")}},
        {"links inside",
         {archivertest::SymbolicLink("inside", "sub/real.txt"),
          archivertest::HardLink("hard", "sub/real.txt"),
          archivertest::HardLink("hardout", "../outside/secret.txt")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir temp;
        const fs::path folder = temp / "out";
        WriteHostFile(temp / "outside/secret.txt", "secret");
        std::vector<archivertest::Entry> entries = {archivertest::File("sub/real.txt", "real"),
                                                    archivertest::Folder("a/")};
        entries.insert(entries.end(), c.links.begin(), c.links.end());
        // In two cases up was a link entry; once links are skipped, up becomes a real folder and
        // evil.txt lands inside it.
        entries.push_back(archivertest::File("up/evil.txt", "evil"));  // a real folder inside
        archivertest::WriteArchive(temp / "a.tar", Format::Tar, entries);

        // Exit code 0: skipped links do not count as failures, unlike refused names.
        EXPECT_EQ(RunArchiver(temp / "a.tar", folder), 0);

        EXPECT_EQ(LinksBelow(folder), std::vector<std::string>{});
        EXPECT_EQ(FilesBelow(folder), (std::vector<std::string>{"sub/real.txt", "up/evil.txt"}));
        EXPECT_EQ(ReadHostFile(temp / "outside/secret.txt"), "secret");
        EXPECT_EQ(FilesBelow(temp / "outside"), std::vector<std::string>{"secret.txt"});
    }
}

// Links already on disk (left by other programs) are never followed: an entry
// whose path passes through one is refused, whatever the letter case of its
// name and wherever the link stands in the path; a link in the place of a file
// is itself replaced.
TEST(Archiver, NeverWritesThroughALinkAlreadyInTheFolder) {
    TempDir temp;
    const fs::path outside = temp / "outside";
    const fs::path folder = temp / "out";
    fs::create_directories(outside);
    fs::create_directories(folder / "real");
    fs::create_directories(folder / "inner");
    WriteHostFile(outside / "victim.txt", "precious");
    // Links to outside at the top and nested in a real folder, one to a folder inside, and a file
    // link to outside.
    fs::create_directory_symlink(outside, folder / "linkdir");
    fs::create_directory_symlink(outside, folder / "real/deeper");
    fs::create_directory_symlink(folder / "inner", folder / "inlink");
    fs::create_symlink(outside / "victim.txt", folder / "file.txt");
    // Case-changed spellings such as LinkDir and REAL/Deeper still reach the links and must be
    // refused too.
    const std::vector<std::string> refused = {
        "linkdir/new.txt",     "LinkDir/case.txt",  "linkdir/a/b/new.txt",
        "real/deeper/new.txt", "REAL/Deeper/x.txt", "inlink/new.txt",
    };
    std::vector<archivertest::Entry> entries;
    for (const std::string& name : refused) entries.push_back(archivertest::File(name, "evil"));
    // A folder entry through linkdir is refused as well, so nothing is created in outside.
    entries.push_back(archivertest::Folder("linkdir/made/"));
    entries.push_back(archivertest::File("file.txt", "replaced"));
    for (Format format : {Format::ZipUtf8, Format::Tar}) {
        SCOPED_TRACE(archivertest::FormatName(format));
        archivertest::WriteArchive(temp / "a.bin", format, entries);

        EXPECT_EQ(RunArchiver(temp / "a.bin", folder), 1);

        // outside must still hold exactly one entry, victim.txt.
        EXPECT_EQ(std::distance(fs::recursive_directory_iterator(outside),
                                fs::recursive_directory_iterator()),
                  1);
        EXPECT_EQ(ReadHostFile(outside / "victim.txt"), "precious");
        EXPECT_TRUE(fs::is_empty(folder / "inner"));
        EXPECT_FALSE(fs::is_symlink(folder / "file.txt")) << "the link itself is replaced";
        EXPECT_EQ(ReadHostFile(folder / "file.txt"), "replaced");
        // The file link is recreated so the next format meets the same setup.
        fs::remove(folder / "file.txt");
        fs::create_symlink(outside / "victim.txt", folder / "file.txt");
    }
}

TEST(Archiver, OverwritesExistingFilesOnlyWhenAsked) {
    struct Case {
        std::string switches;
        std::string expected;
    };
    // -o+ overwrites; both -o- and no switch keep the old files, and the exit code is 0 either
    // way.
    for (const Case& c : {Case{"-ibck -o+ -inul", "new"}, Case{"-ibck -o- -inul", "old"},
                          Case{"-ibck -inul", "old"}}) {
        SCOPED_TRACE(c.switches);
        TempDir temp;
        const fs::path folder = temp / "out";
        WriteHostFile(folder / "a.txt", "old");
        WriteHostFile(folder / "ro.txt", "old");
        // With -o+ the read-only file is overwritten too, as the "new" case expects.
        fs::permissions(folder / "ro.txt", fs::perms::owner_read);
        archivertest::WriteArchive(
            temp / "a.zip", Format::ZipGbk,
            {archivertest::File("a.txt", "new"), archivertest::File("ro.txt", "new")});

        EXPECT_EQ(RunArchiver(temp / "a.zip", folder, c.switches), 0);

        EXPECT_EQ(ReadHostFile(folder / "a.txt"), c.expected);
        EXPECT_EQ(ReadHostFile(folder / "ro.txt"), c.expected);
    }
}

// Windows finds a file or folder whatever the letter case of its name.
TEST(Archiver, MatchesExistingNamesWithoutLetterCase) {
    TempDir temp;
    const fs::path folder = temp / "out";
    WriteHostFile(folder / "Text/old.txt", "old");
    WriteHostFile(folder / "README.TXT", "old");
    archivertest::WriteArchive(
        temp / "a.tar", Format::Tar,
        {archivertest::File("text/new.txt", "new"), archivertest::File("TEXT/other.txt", "other"),
         archivertest::File("readme.txt", "new"), archivertest::File("Dir/a.txt", "a"),
         archivertest::File("DIR/b.txt", "b")});

    ASSERT_EQ(RunArchiver(temp / "a.tar", folder), 0);

    // Existing names keep their casing, and the first spelling of a new folder, Dir, also takes
    // DIR's entries.
    EXPECT_EQ(FilesBelow(folder),
              (std::vector<std::string>{"Dir/a.txt", "Dir/b.txt", "README.TXT", "Text/new.txt",
                                        "Text/old.txt", "Text/other.txt"}));
    EXPECT_EQ(ReadHostFile(folder / "README.TXT"), "new");
}

TEST(Archiver, ExitCodes) {
    TempDir temp;
    archivertest::WriteArchive(temp / "good.zip", Format::ZipUtf8,
                               {archivertest::File("a.txt", std::string(5000, 'a'))});
    const std::string good = ReadHostFile(temp / "good.zip");
    WriteHostFile(temp / "text.zip", "this is not an archive at all");
    // A third of a valid zip, cut off partway through.
    WriteHostFile(temp / "truncated.zip", good.substr(0, good.size() / 3));
    // A plain file where a folder is needed makes blocker/sub impossible to create, giving exit
    // code 9.
    WriteHostFile(temp / "blocker", "a file where the folder should be");
    const std::string archiver = Quoted(QVX_ARCHIVER_PATH);
    // The destination ends in a backslash before the closing quote, as in the worker's line.
    const std::string out =
        " \"" + platform::files::ToWindowsPath((temp / "out").string()) + "\\\"";

    struct Case {
        std::string arguments;
        int exitCode;
    };
    // Expected codes: 0 success, 2 missing or unreadable archive, 9 destination cannot be created,
    // 7 bad command line.
    const Case cases[] = {
        {" x -ibck -o+ -inul " + Quoted(temp / "good.zip") + out, 0},
        {" x -ibck -o+ -inul " + Quoted(temp / "missing.zip") + out, 2},
        {" x -ibck -o+ -inul " + Quoted(temp / "text.zip") + out, 2},
        {" x -ibck -o+ -inul " + Quoted(temp / "truncated.zip") + out, 2},
        {" x -ibck -o+ -inul " + Quoted(temp / "good.zip") + " " + Quoted(temp / "blocker/sub"), 9},
        {"", 7},
        {" a -inul " + Quoted(temp / "good.zip") + out, 7},
        {" x -bogus " + Quoted(temp / "good.zip") + out, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(platform::process::RunAndWait(archiver + c.arguments), c.exitCode);
    }
}

}  // namespace
