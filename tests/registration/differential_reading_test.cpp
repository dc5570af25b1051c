// The library's readers against the step-by-step readers on generated files,
// well-formed and malformed: missing end lines, duplicate names, indented
// lines, prefix words, mixed letter case, every encoding, long lines.
#include <gtest/gtest.h>

#include "block_file_generator.h"
#include "literal_reading.h"
#include "registration/reader_open_count.h"
#include "registration/registration_file.h"
#include "registration/registration_snapshot.h"
#include "registration_test_support.h"

namespace registration {
namespace {

namespace RF = RegistrationFile;
using Strings = std::vector<std::string>;
using testing::FileGenerator;

// The names asked for include ones with blanks around them, an empty name, an all-blank name, and
// 'fo', a prefix of a generated name that must not match.
const Strings kQueries = {"foo",         " FOO ",   "\tbar", "bar\t", "插件", "环境a",
                          "long_name_1", "missing", "",      " ",     "fo"};
// 'end' and 'name' are the block's own structure words; they are read as keys to check that both
// readers treat them alike.
const Strings kQueryKeys = {"startup",        "STARTUP",      "revision",
                            "delay_start",    "#instance_id", "exec_file",
                            "java_app_class", "end",          "name"};

class DifferentialReading : public testing::RegistrationFolder {};

// Each of 150 rounds writes one to three generated files in random encodings, sometimes adds a
// missing file, and compares every library reader with the step-by-step readers for every query
// and key.
TEST_F(DifferentialReading, OneReadingPerFileGivesTheAnswersOfOneReadingPerKey) {
    // A fixed seed makes every run generate the same files.
    FileGenerator generate(20261212);
    int found = 0;
    for (int round = 0; round < 150; ++round) {
        Strings files;
        const int count = generate.Pick(1, 3);
        for (int f = 0; f < count; ++f) {
            const std::string name = "f" + std::to_string(f) + ".dat";
            WriteEncoded(name, generate.Text(), generate.Encoding());
            files.push_back(Win(name));
        }
        if (generate.Chance(10)) files.push_back(Win("missing.dat"));
        const std::string where = "round " + std::to_string(round);

        Strings expectedNames, names;
        literal::ReadAllBlockNames(files, expectedNames);
        RF::ReadAllBlockNames(files, names);
        ASSERT_EQ(names, expectedNames) << where;

        const auto opensBeforeSnapshot = ReaderOpenCount();
        const RegistrationSnapshot snapshot(files);
        // Building the snapshot opens each listed path exactly once, as the reader counter shows.
        EXPECT_EQ(ReaderOpenCount() - opensBeforeSnapshot, files.size());
        ASSERT_EQ(snapshot.AllBlockNames(), expectedNames) << where;

        for (const std::string& query : kQueries) {
            const std::string what = where + ", name '" + query + "'";
            ASSERT_EQ(RF::IsRegistered(files, query), literal::IsRegistered(files, query)) << what;
            for (const std::string& file : files) {
                ASSERT_EQ(RF::HasBlock(file, query), literal::HasBlock(file, query)) << what;
                ASSERT_EQ(RF::ReadEntry(file, query), literal::ReadEntry(file, query)) << what;
                for (const std::string& key : kQueryKeys) {
                    ASSERT_EQ(RF::GetBlockValue(file, query, key),
                              literal::GetBlockValue(file, query, key))
                        << what << ", key " << key;
                }
            }
            RegistrationEntry expected, actual;
            // Both entries start with the same marked description, so when nothing is found, a
            // reader that leaves the entry alone or overwrites it must do so in the same way as
            // the other.
            expected.description = actual.description = "untouched";
            const bool expectedFound = literal::FindEntry(files, query, expected);
            const auto opensBefore = ReaderOpenCount();
            ASSERT_EQ(RF::FindEntry(files, query, actual), expectedFound) << what;
            // FindEntry may stop early, but it must not open more files than are listed.
            EXPECT_LE(ReaderOpenCount() - opensBefore, files.size()) << what;
            ASSERT_EQ(actual, expected) << what;
            RegistrationEntry fromSnapshot;
            fromSnapshot.description = "untouched";
            ASSERT_EQ(snapshot.FindEntry(query, fromSnapshot), expectedFound) << what;
            ASSERT_EQ(fromSnapshot, expected) << what;
            ASSERT_EQ(snapshot.IsRegistered(query), literal::IsRegistered(files, query)) << what;
            found += expectedFound;
        }
    }
    // At least 50 successful finds show that the comparisons ran on real entries and not only on
    // absent ones.
    EXPECT_GT(found, 50);  // the generated files do hold findable entries
}

}  // namespace
}  // namespace registration
