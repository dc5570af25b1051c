// The manager's rows from one reading of each registration file against the
// rows read the step-by-step way, file by file and key by key, on generated
// files: duplicate names, blocks without startup in any file, blocks without
// end, every encoding.
#include <gtest/gtest.h>

#include <algorithm>

#include "manager/rows.h"
#include "registration/block_file_generator.h"
#include "registration/literal_reading.h"
#include "registration/registration_test_support.h"

namespace {

using Strings = std::vector<std::string>;
using registration::RegistrationEntry;
namespace literal = registration::literal;

// The rows as the manager's list describes them: every block name of every
// file, each with the entry FindEntry gives, and the status that reads the
// files once more for the disabled mark.
struct LiteralRows {
    Strings names;
    std::vector<RegistrationEntry> entries;
    Strings statuses;
};

LiteralRows ReadLiterally(const Strings& files, const catalog::PluginRecordList& records) {
    LiteralRows rows;
    literal::ReadAllBlockNames(files, rows.names);
    for (std::size_t i = 0; i < rows.names.size(); ++i) {
        RegistrationEntry entry;
        literal::FindEntry(files, rows.names[i], entry);
        const catalog::PluginRecord& record = records[i];
        std::string status;
        if (!record.version_no.empty() && !entry.revision.empty() &&
            record.version_no != entry.revision) {
            status = "可升级";
        } else {
            RegistrationEntry again;
            if (literal::FindEntry(files, entry.name, again) && again.delay_start)
                status = "已停用";
        }
        rows.entries.push_back(entry);
        rows.statuses.push_back(status);
    }
    return rows;
}

class ManagerRowsDifferential : public registration::testing::RegistrationFolder {};

TEST_F(ManagerRowsDifferential, OneReadingGivesTheRowsOfTheStepByStepReading) {
    registration::testing::FileGenerator generate(20261213);
    int duplicates = 0, unfoundBeforeLast = 0, disabled = 0, upgradable = 0;
    for (int round = 0; round < 120; ++round) {
        const int count = generate.Pick(1, 3);
        std::string configPro;
        Strings files;
        for (int f = 0; f < count; ++f) {
            const std::string name = "f" + std::to_string(f) + ".dat";
            WriteEncoded(name, generate.Text(), generate.Encoding());
            configPro += "protkdat " + Win(name) + "\r\n";
            files.push_back(Win(name));
        }
        Write("config.pro", configPro);
        WriteEncoded("protk.dat", generate.Text(), generate.Encoding());
        files.push_back(Folder() + "protk.dat");
        const std::string where = "round " + std::to_string(round);

        const manager::RegisteredRows rows = manager::ReadRegisteredRows(Folder());
        catalog::PluginRecordList records(rows.names.size());
        for (catalog::PluginRecord& record : records)
            record.version_no = generate.Choose({"", "1.0", "dll", "123", " 1.0 "});
        const LiteralRows expected = ReadLiterally(files, records);
        Strings namesBeforeLastFile;
        for (std::size_t f = 0; f + 1 < files.size(); ++f)
            literal::ReadBlockNames(files[f], namesBeforeLastFile);

        ASSERT_EQ(rows.names, expected.names) << where;
        ASSERT_EQ(rows.entries, expected.entries) << where;
        for (std::size_t i = 0; i < rows.names.size(); ++i) {
            ASSERT_EQ(manager::StatusText(rows.entries[i], records[i]), expected.statuses[i])
                << where << ", row " << i;
            ASSERT_EQ(manager::RowTexts(i, rows.entries[i], records[i])[8], expected.statuses[i]);
            duplicates += std::count(rows.names.begin(), rows.names.begin() + i, rows.names[i]);
            disabled += expected.statuses[i] == "已停用";
            upgradable += expected.statuses[i] == "可升级";
            unfoundBeforeLast += rows.entries[i].startup.empty() && i < namesBeforeLastFile.size();
        }
    }
    // The generated files do hold the cases that matter.
    EXPECT_GT(duplicates, 20);
    EXPECT_GT(unfoundBeforeLast, 20);
    EXPECT_GT(disabled, 1);
    EXPECT_GT(upgradable, 20);
}

}  // namespace
