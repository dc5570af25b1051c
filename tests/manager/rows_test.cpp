// The plug-in manager's rows without windows: registered blocks, their status
// texts and column texts.
#include "manager/rows.h"

#include <gtest/gtest.h>

#include "registration/reader_open_count.h"
#include "registration/registration_test_support.h"

namespace {

using Strings = std::vector<std::string>;
using registration::RegistrationEntry;

class ManagerRows : public registration::testing::RegistrationFolder {
  protected:
    // config.pro naming a.dat and b.dat, before the folder's own protk.dat.
    void WriteConfigPro() const {
        // The a.dat and b.dat files are created empty so that the setup check passes; tests fill
        // them in afterwards.
        Write("config.pro", "protkdat " + Win("a.dat") + "\r\nprotkdat " + Win("b.dat"));
        Write("a.dat", "");
        Write("b.dat", "");
    }
};

TEST_F(ManagerRows, NoBlocksGiveNoRows) {
    WriteConfigPro();
    const manager::RegisteredRows rows = manager::ReadRegisteredRows(Folder());
    EXPECT_TRUE(rows.names.empty());
    EXPECT_TRUE(rows.entries.empty());
}

// Rows follow the files in order and keep each name as it is spelled, duplicates included. A row's
// entry is the first block with a matching name, ignoring case, that has a startup, so "Shared"
// takes a.dat's dll block. When no block has a startup, as with nostart, the row gets the last
// file's block, and so an empty revision instead of "9".
TEST_F(ManagerRows, RowsFollowTheFilesWithTheFirstFoundEntryForEachName) {
    WriteConfigPro();
    Write("a.dat",
          "name shared\r\nstartup dll\r\nrevision 1.0\r\nend\r\n"
          "name nostart\r\nrevision 9\r\nend");
    Write("b.dat",
          "NAME Shared\r\nSTARTUP spawn\r\nREVISION 2.0\r\nEND\r\n"
          "name other\r\nstartup java\r\n#instance_id 17\r\nend");
    Write("protk.dat", "name nostart\r\nend");

    const manager::RegisteredRows rows = manager::ReadRegisteredRows(Folder());

    EXPECT_EQ(rows.names, (Strings{"shared", "nostart", "Shared", "other", "nostart"}));
    ASSERT_EQ(rows.entries.size(), 5u);
    EXPECT_EQ(rows.entries[0].revision, "1.0");
    // The first file's block for both rows, named as the row asks.
    EXPECT_EQ(rows.entries[2].name, "Shared");
    EXPECT_EQ(rows.entries[2].startup, "dll");
    EXPECT_EQ(rows.entries[2].revision, "1.0");
    // Without a startup anywhere: the last file's entry, its block lacking a revision.
    EXPECT_EQ(rows.entries[1].name, "nostart");
    EXPECT_EQ(rows.entries[1].revision, "");
    // The instance id is read from the "#instance_id 17" line, and only that entry counts as a
    // catalogue instance.
    EXPECT_EQ(rows.entries[3].instance_id, 17);
    EXPECT_TRUE(manager::HasCatalogueInstance(rows.entries[3]));
    EXPECT_FALSE(manager::HasCatalogueInstance(rows.entries[0]));
}

// There are 40 rows, yet the files are opened only 4 times. This shows that each row's lookup
// reuses the single reading rather than opening a file per row.
TEST_F(ManagerRows, ARefreshOpensEachRegistrationFileOnce) {
    WriteConfigPro();
    std::string many;
    for (int i = 0; i < 20; ++i)
        many += "name p" + std::to_string(i) + "\r\nstartup dll\r\nrevision 1\r\nend\r\n";
    Write("a.dat", many);
    Write("b.dat", many);

    const auto before = registration::ReaderOpenCount();
    const manager::RegisteredRows rows = manager::ReadRegisteredRows(Folder());
    const auto opens = registration::ReaderOpenCount() - before;

    EXPECT_EQ(rows.setup, registration::RegistrationSetup::Ready);
    EXPECT_EQ(rows.names.size(), 40u);
    EXPECT_EQ(opens, 1u + 3u) << "config.pro once, with its setup test, and the three files";
}

// Without config.pro there are no rows. Then config.pro names a missing file ahead of b.dat: only
// config.pro is opened and no rows come back, even though b.dat holds a block.
TEST_F(ManagerRows, AFailedSetupTestGivesNoRowsAndReadsNoRegistrationFile) {
    using registration::RegistrationSetup;
    manager::RegisteredRows rows = manager::ReadRegisteredRows(Folder());
    EXPECT_EQ(rows.setup, RegistrationSetup::MissingConfigPro);
    EXPECT_TRUE(rows.names.empty());

    Write("config.pro", "protkdat " + Win("missing.dat") + "\r\nprotkdat " + Win("b.dat"));
    Write("b.dat", "name p\r\nstartup dll\r\nend");
    const auto before = registration::ReaderOpenCount();
    rows = manager::ReadRegisteredRows(Folder());
    EXPECT_EQ(registration::ReaderOpenCount() - before, 1u) << "config.pro only";
    EXPECT_EQ(rows.setup, RegistrationSetup::MissingRegistrationFile);
    EXPECT_TRUE(rows.names.empty());
    EXPECT_TRUE(rows.entries.empty());
}

TEST(ManagerSetupMessage, EachFaultHasTheManagersOwnText) {
    using registration::RegistrationSetup;
    EXPECT_EQ(manager::ManagerSetupMessage(RegistrationSetup::MissingConfigPro),
              "起始位置下config.pro文件不存在");
    EXPECT_EQ(manager::ManagerSetupMessage(RegistrationSetup::MissingRegistrationFile),
              "配置中protkdat文件不存在");
    // Ready has no fault, so its message is the empty string.
    EXPECT_EQ(manager::ManagerSetupMessage(RegistrationSetup::Ready), "");
}

TEST(ManagerStatus, VersionsFirstThenTheDisabledMark) {
    struct Case {
        const char* catalogueVersion;
        const char* revision;
        const char* startup;
        bool disabled;
        const char* status;
    };
    // Differing versions, when both are non-empty, take priority over the disabled mark. An entry
    // without a startup shows nothing even when delay_start is set.
    const Case cases[] = {
        {"1.2", "1.2", "dll", false, ""},
        {"1.2", "1.3", "dll", false, "可升级"},  // any difference, also a newer installed one
        {"1.2", "1.2", "dll", true, "已停用"},
        {"1.2", "1.3", "dll", true, "可升级"},
        {"", "1.3", "dll", true, "已停用"},
        {"1.2", "", "dll", false, ""},
        {"", "", "", true, ""},  // not found: no block to call disabled
    };
    for (const Case& c : cases) {
        RegistrationEntry entry;
        entry.startup = c.startup;
        entry.revision = c.revision;
        entry.delay_start = c.disabled;
        catalog::PluginRecord record;
        record.version_no = c.catalogueVersion;
        EXPECT_EQ(manager::StatusText(entry, record), c.status)
            << c.catalogueVersion << " / " << c.revision << " / " << c.disabled;
    }
}

TEST(ManagerRecords, OnlyCatalogueRecordsAreRecognised) {
    catalog::PluginRecord record;
    // Only a plugin_id above zero is recognised; 0 and -3 are not.
    for (int id : {0, -3}) {
        record.plugin_id = id;
        EXPECT_FALSE(manager::IsRecognisedRecord(record)) << id;
    }
    record.plugin_id = 1;
    EXPECT_TRUE(manager::IsRecognisedRecord(record));
}

TEST(ManagerRowTexts, CatalogueColumnsBesideTheInstalledOnes) {
    RegistrationEntry entry;
    entry.name = "qvmeasure";
    entry.startup = "dll";
    entry.revision = "1.0.0";
    catalog::PluginRecord record;
    record.qun_desc = "常用工具集";
    record.plugin_desc = "测量助手";
    record.version_no = "1.2.0";
    record.plugin_heart = 12;
    record.attachment_size = 2048;

    // Row index 2 is shown as "3", so the first column counts from one. The size of 2048 bytes is
    // shown as "2.00 KB". The status is 可升级 because 1.2.0 differs from 1.0.0.
    EXPECT_EQ(manager::RowTexts(2, entry, record),
              (manager::ManagerRowTexts{"3", "常用工具集", "测量助手", "qvmeasure", "1.2.0",
                                        "1.0.0", "12", "2.00 KB", "可升级"}));
}

TEST(ManagerRowTexts, HandRegisteredBlockShowsNoCatalogueData) {
    RegistrationEntry entry;
    entry.name = "manual";
    entry.startup = "dll";
    entry.revision = "7";
    // An empty record gives "0" for the heart count, "0  B" with two spaces for the size, and no
    // status, since it has no catalogue version.
    EXPECT_EQ(manager::RowTexts(0, entry, {}),
              (manager::ManagerRowTexts{"1", "", "", "manual", "", "7", "0", "0  B", ""}));
}

}  // namespace
