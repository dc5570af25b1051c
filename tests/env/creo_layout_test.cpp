/*
 * Checks env::GuessVersionFolder and env::GuessIconFile against real Creo folder trees built in a
 * temporary folder. The fixture builds two installations with the same Parametric bin and
 * install/nt layout. They differ only in Common Files: the older one holds one M-folder beside a
 * plain file, and the newer one holds only non-M folders. The tests feed Windows-style program
 * paths and compare against Windows paths. Missing files, a folder passed as the program, and an
 * unknown layout must all give empty strings.
 */
#include "env/creo_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "testsupport/temp_dir.h"

namespace {

using testsupport::U8;

// Creo installations of both generations made of real folders.
class CreoLayout : public ::testing::Test {
  protected:
    CreoLayout() {
        for (const char* root : {"Creo 2.0", "Creo 10.0.0.0"}) {
            std::filesystem::create_directories(dir / root / "Parametric/bin");
            std::filesystem::create_directories(dir / root / "Parametric/install/nt");
            testsupport::WriteHostFile(dir / root / "Parametric/bin/parametric.exe", "exe");
            testsupport::WriteHostFile(dir / root / "Parametric/install/nt/parametric.ico", "ico");
        }
        // The readme file beside M110 shows that a file there does not stop the single M-folder
        // from being chosen.
        std::filesystem::create_directories(dir / "Creo 2.0/Common Files/M110");
        testsupport::WriteHostFile(dir / "Creo 2.0/Common Files/readme.txt", "");
        std::filesystem::create_directories(dir / "Creo 10.0.0.0/Common Files/x86e_win64");
        std::filesystem::create_directories(dir / "Creo 10.0.0.0/Common Files/text");
    }
    // The converted path has no trailing backslash, so the expected values append their own.
    std::string Windows(const std::string& relative) const {
        return platform::files::ToWindowsPath(testsupport::Utf8(dir / relative));
    }
    testsupport::TempDir dir;
};

TEST_F(CreoLayout, OlderReleasesGiveTheirSingleMxxxFolder) {
    const std::string program = Windows("Creo 2.0/Parametric/bin/parametric.exe");
    EXPECT_EQ(env::GuessVersionFolder(program), Windows("Creo 2.0") + "\\Common Files\\M110\\");
    EXPECT_EQ(env::GuessIconFile(program),
              Windows("Creo 2.0") + "\\Parametric\\install\\nt\\parametric.ico");
}

TEST_F(CreoLayout, NewerReleasesGiveCommonFilesItself) {
    const std::string program = Windows("Creo 10.0.0.0/Parametric/bin/parametric.exe");
    EXPECT_EQ(env::GuessVersionFolder(program), Windows("Creo 10.0.0.0") + "\\Common Files\\");
}

TEST_F(CreoLayout, NothingIsGuessedOutsideTheLayoutOrForWhatIsMissing) {
    std::filesystem::create_directories(dir / "Other/bin");
    testsupport::WriteHostFile(dir / "Other/bin/parametric.exe", "exe");
    std::filesystem::remove_all(dir / "Creo 10.0.0.0/Common Files");
    // Removing these leaves the Creo 10 program alone, for the case with nothing beside it.
    std::filesystem::remove(dir / "Creo 10.0.0.0/Parametric/install/nt/parametric.ico");
    const std::string cases[] = {
        Windows("Other/bin/parametric.exe"),                     // no Parametric folder
        Windows("Creo 2.0/Parametric/bin/missing.exe"),          // no program file
        Windows("Creo 2.0/Parametric/bin"),                      // a folder
        Windows("Creo 10.0.0.0/Parametric/bin/parametric.exe"),  // nothing beside it
        "",
    };
    for (const std::string& program : cases) {
        EXPECT_EQ(env::GuessVersionFolder(program), "") << program;
        EXPECT_EQ(env::GuessIconFile(program), "") << program;
    }
}

TEST_F(CreoLayout, ForwardSlashesAndAnyLetterCaseAreTheSameLayout) {
    // The folder names in upper case and forward slashes must still give the same icon path as the
    // first test.
    std::string program = Windows("Creo 2.0/PARAMETRIC/BIN/parametric.exe");
    for (char& c : program)
        if (c == '\\') c = '/';
    EXPECT_EQ(env::GuessIconFile(program),
              Windows("Creo 2.0") + "\\Parametric\\install\\nt\\parametric.ico");
}

}  // namespace
