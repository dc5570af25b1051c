// The library's readers against the step-by-step readers on generated files,
// well-formed and malformed: missing end lines, duplicate names, indented
// lines, prefix words, mixed letter case, every encoding, long lines.
#include <gtest/gtest.h>

#include <random>

#include "literal_reading.h"
#include "registration/reader_open_count.h"
#include "registration/registration_file.h"
#include "registration/registration_snapshot.h"
#include "registration_test_support.h"

namespace registration {
namespace {

namespace RF = RegistrationFile;
using Strings = std::vector<std::string>;

const Strings kNames = {"foo", "Foo", "FOO", "bar", "插件", "环境A", "环境a", "long_name_1"};
const Strings kQueries = {"foo",         " FOO ",   "\tbar", "bar\t", "插件", "环境a",
                          "long_name_1", "missing", "",      " ",     "fo"};
const Strings kNameWords = {"NAME", "name", "Name", "names", "  NAME", "\tname", "NAMEx"};
const Strings kEndWords = {"END", "end", "End", "endpoint", "  END", "\tend"};
const Strings kKeys = {"STARTUP",
                       "startup",
                       "Startup",
                       "EXEC_FILE",
                       "text_dir",
                       "JAVA_APP_CLASS",
                       "java_app_classpath",
                       "JAVA_APP_START",
                       "java_app_stop",
                       "FAIL_TOL",
                       "UNICODE_ENCODING",
                       "delay_start",
                       "DESCRIPTION",
                       "ALLOW_STOP",
                       "REVISION",
                       "#INSTANCE_ID",
                       "#instance_id",
                       "DELAY_STARTX",
                       "startupx",
                       " STARTUP",
                       "\tREVISION"};
const Strings kSeparators = {" ", "\t", "", "  ", " \t "};
const Strings kValues = {"dll",  "DLL",   "spawn", "java",  "JAVA",        "TRUE",
                         "true", "FALSE", "false", "yes",   "123",         "42abc",
                         "abc",  "",      "版本2", " 1.0 ", "99999999999", "D:\\p\\a.dll"};
const Strings kQueryKeys = {"startup",        "STARTUP",      "revision",
                            "delay_start",    "#instance_id", "exec_file",
                            "java_app_class", "end",          "name"};

class FileGenerator {
  public:
    explicit FileGenerator(unsigned seed) : random_(seed) {}

    std::string Text() {
        std::string text;
        const int blocks = Pick(0, 6);
        const std::string lineEnd = Chance(25) ? "\n" : "\r\n";
        for (int b = 0; b < blocks; ++b) {
            if (Chance(30)) text += Choose({"!comment", "", "stray text", "  "}) + lineEnd;
            text += Choose(kNameWords) + Choose(kSeparators) + Choose(kNames) +
                    (Chance(20) ? Choose({" ", "\t", " \t"}) : "") + lineEnd;
            const int keys = Pick(0, 6);
            for (int k = 0; k < keys; ++k) {
                if (Chance(3)) text += std::string(Pick(1020, 1030), 'x') + lineEnd;
                text += Choose(kKeys) + Choose(kSeparators) + Choose(kValues) + lineEnd;
            }
            if (!Chance(15)) text += Choose(kEndWords) + lineEnd;  // sometimes no end line
        }
        if (Chance(50) && !text.empty()) text.resize(text.size() - lineEnd.size());
        return text;
    }

    FileEncoding Encoding() {
        return static_cast<FileEncoding>(Pick(0, 3));  // Utf8, Utf16LE, Utf16BE or Ansi
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Chance(int percent) { return Pick(1, 100) <= percent; }
    std::string Choose(const Strings& from) {
        return from[static_cast<std::size_t>(Pick(0, static_cast<int>(from.size()) - 1))];
    }

  private:
    std::mt19937 random_;
};

class DifferentialReading : public testing::RegistrationFolder {};

TEST_F(DifferentialReading, OneReadingPerFileGivesTheAnswersOfOneReadingPerKey) {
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
            expected.description = actual.description = "untouched";
            const bool expectedFound = literal::FindEntry(files, query, expected);
            const auto opensBefore = ReaderOpenCount();
            ASSERT_EQ(RF::FindEntry(files, query, actual), expectedFound) << what;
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
    EXPECT_GT(found, 50);  // the generated files do hold findable entries
}

}  // namespace
}  // namespace registration
