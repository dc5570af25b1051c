/*
 * Unit tests for the functions that turn the environment form into an EnvEntry. They cover how a
 * new tab's form is seeded, how bitness follows the processor architecture, how folder and version
 * texts are cleaned, and how ReadForm applies all of this at once. No files or windows are
 * involved, and each test only compares returned values.
 */
#include "env/env_form.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::ProcessorArchitecture;

TEST(EnvForm, AFreshFormIsNamedByItsTabAndTakesTheMachinesBitness) {
    const env::EnvForm first = env::FreshForm(0, ProcessorArchitecture::Amd64);
    EXPECT_EQ(first.name, "环境1");
    EXPECT_EQ(first.bit, 64);
    EXPECT_EQ(
        first.vb + first.vs + first.epath + first.mpath + first.spath + first.ipath + first.ppath,
        "");
    // The tab index is zero-based, so index 11 gives the number 12 in the name.
    EXPECT_EQ(env::FreshForm(11, ProcessorArchitecture::Intel).name, "环境12");
    struct Case {
        ProcessorArchitecture architecture;
        int bit;
    };
    // Only Amd64 and Ia64 give 64. Every other architecture listed, Arm64 and Unknown included,
    // gives 32.
    const Case cases[] = {{ProcessorArchitecture::Amd64, 64}, {ProcessorArchitecture::Ia64, 64},
                          {ProcessorArchitecture::Intel, 32}, {ProcessorArchitecture::Arm64, 32},
                          {ProcessorArchitecture::Arm, 32},   {ProcessorArchitecture::Unknown, 32}};
    for (const Case& c : cases) EXPECT_EQ(env::DefaultBitness(c.architecture), c.bit);
}

TEST(EnvForm, FolderFieldsGetBackslashesAndATrailingOne) {
    struct Case {
        std::string typed, folder;
    };
    // Slashes become backslashes and one trailing backslash is ensured without doubling an
    // existing one. An empty text stays empty instead of becoming a lone separator, and spaces
    // inside a folder name survive.
    const Case cases[] = {
        {"D:/PTC/Work", "D:\\PTC\\Work\\"},
        {"D:\\PTC\\Plugin", "D:\\PTC\\Plugin\\"},
        {"D:\\PTC\\Plugin\\", "D:\\PTC\\Plugin\\"},
        {"D:/PTC/Work/", "D:\\PTC\\Work\\"},
        {"", ""},
        {"D:\\誠", "D:\\誠\\"},  // 誠 ends with the byte of '\': still no separator
        {"D:\\工作 目录", "D:\\工作 目录\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(env::NormalizeFolderField(c.typed), c.folder) << c.typed;
}

TEST(EnvForm, VersionsLoseTheirBlanksAndTakeTheirSpelling) {
    struct Case {
        std::string typed, normalized;
    };
    // Blanks are removed anywhere in the text. A known prefix takes the spelling Creo or ProE,
    // while an unknown word such as wildfire keeps its case.
    const Case majors[] = {
        {"creo 10.0", "Creo10.0"}, {"CREO2.0", "Creo2.0"},   {" proe 5.0 ", "ProE5.0"},
        {"Creo 3.0", "Creo3.0"},   {"wildfire", "wildfire"}, {"", ""},
    };
    for (const Case& c : majors) EXPECT_EQ(env::NormalizeMajorVersion(c.typed), c.normalized);
    // A leading m becomes M, and the full-width digit after it comes through unchanged.
    const Case minors[] = {{"m 110", "M110"}, {" 0.0.0 ", "0.0.0"}, {"m０", "M０"}, {"", ""}};
    for (const Case& c : minors) EXPECT_EQ(env::NormalizeMinorVersion(c.typed), c.normalized);
}

TEST(EnvForm, ReadingTheFormNormalisesEverythingButTheName) {
    env::EnvForm form;
    form.name = " 我的 Creo ";
    form.vb = "creo 2.0";
    form.vs = "m 110";
    form.bit = 32;
    form.epath = "D:/PTC/Creo 2.0/Parametric/bin/parametric.exe";
    form.mpath = "D:/PTC/Creo 2.0/Common Files/M110";
    form.spath = "D:\\PTC\\Work";
    form.ipath = "D:/PTC/creo.ico";
    form.ppath = "D:/PTC/Plugin/";
    // The name, with its outer blanks, passes through untouched. The program and icon paths get
    // backslashes but no trailing one, since they name files, and iscurr comes out 0 with an empty
    // sys whatever the form held.
    const env::EnvEntry entry = env::ReadForm(form);
    EXPECT_EQ(entry.name, " 我的 Creo ");
    EXPECT_EQ(entry.vb, "Creo2.0");
    EXPECT_EQ(entry.vs, "M110");
    EXPECT_EQ(entry.bit, 32);
    EXPECT_EQ(entry.epath, "D:\\PTC\\Creo 2.0\\Parametric\\bin\\parametric.exe");
    EXPECT_EQ(entry.mpath, "D:\\PTC\\Creo 2.0\\Common Files\\M110\\");
    EXPECT_EQ(entry.spath, "D:\\PTC\\Work\\");
    EXPECT_EQ(entry.ipath, "D:\\PTC\\creo.ico");
    EXPECT_EQ(entry.ppath, "D:\\PTC\\Plugin\\");
    EXPECT_EQ(entry.iscurr, 0);
    EXPECT_EQ(entry.sys, "");
}

}  // namespace
