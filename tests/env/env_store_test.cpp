/*
 * Round-trip tests for EnvStore and LoadCurrentEnvironment. EnvStore writes config\env.json as a
 * tab-indented JSON array in GBK and reads it back into EnvEntry values; LoadCurrentEnvironment
 * picks one entry from the same file. Every test uses the EnvFile fixture, so the file lives in a
 * temporary config folder and is read and written through testsupport. Saves are compared byte for
 * byte. Loads must accept missing, malformed or oddly typed content by giving fewer or
 * default-filled entries instead of failing.
 */
#include "env/env_store.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "env/env_entry.h"
#include "env_file.h"
#include "testsupport/temp_dir.h"

namespace {

using env::EnvEntry;
using env::EnvStore;
using env::testing::EnvFile;
using env::testing::Example;
using env::testing::kExampleFile;
using testsupport::ReadHostFile;
using testsupport::U8;
using testsupport::WriteHostFile;

// Replaces only the first occurrence of from. The text must contain from, because a find result of
// npos would make replace throw out_of_range.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

TEST_F(EnvFile, SaveWritesTheTabIndentedLayoutInGbk) {
    ASSERT_TRUE(EnvStore::Save({Example()}));
    EXPECT_EQ(ReadHostFile(File()), kExampleFile);
}

TEST_F(EnvFile, EnvironmentsFollowOneAnotherWithACommaAfterTheBrace) {
    EnvEntry second;
    second.name = "b";
    ASSERT_TRUE(EnvStore::Save({Example(), second}));
    const std::string file = ReadHostFile(File());
    // Everything before the last 5 bytes of kExampleFile, "\t}\n]\n", matches the one-entry file.
    // At that offset the two-entry file continues with the 9 bytes that close the first object and
    // open the second.
    EXPECT_EQ(file.substr(0, kExampleFile.size() - 5),
              kExampleFile.substr(0, kExampleFile.size() - 5));
    EXPECT_EQ(file.substr(kExampleFile.size() - 5, 9), "\t},\n\t{\n\t\t");
    // The second entry holds only defaults, so its last key, vs, is an empty string.
    EXPECT_TRUE(file.ends_with("\t\t\"vs\" : \"\"\n\t}\n]\n"));
    // An empty list is written as a bare [] on one line, not as an empty block.
    ASSERT_TRUE(EnvStore::Save({}));
    EXPECT_EQ(ReadHostFile(File()), "[]\n");
}

TEST_F(EnvFile, SavingWhatWasLoadedGivesTheSameBytes) {
    EnvEntry second = Example();
    // The name mixes 昞 from the escape cases below with a quoted word, and a non-empty sys checks
    // that this field survives the round trip.
    second.name = "昞 \"x\"";
    second.iscurr = 0;
    second.sys = "hand-written";
    ASSERT_TRUE(EnvStore::Save({Example(), second}));
    const std::string first = ReadHostFile(File());
    // Load followed by Save must reproduce the file exactly, so loading keeps every field as it
    // was written.
    ASSERT_TRUE(EnvStore::Save(EnvStore::Load()));
    EXPECT_EQ(ReadHostFile(File()), first);

    // A hand-edited folder without its final backslash is written back as it was.
    for (const std::string& handWritten :
         {kExampleFile, Replaced(kExampleFile, "\"sys\" : \"\"", "\"sys\" : \"手工 x\""),
          Replaced(kExampleFile, "Work\\\\\"", "Work\"")}) {
        WriteHostFile(File(), handWritten);
        ASSERT_TRUE(EnvStore::Save(EnvStore::Load()));
        EXPECT_EQ(ReadHostFile(File()), handWritten);
    }
}

TEST_F(EnvFile, EveryTextReadsBackAsItWasSaved) {
    struct Case {
        std::string text;
        std::string inFile;  // how the text appears between the quotes
    };
    // inFile is the text between the quotes as the file bytes hold it. Literal backslashes are
    // doubled, including before a u and hex digits, so load does not read them as escapes. Control
    // characters use JSON escapes, and plain GBK characters stay as raw bytes.
    const Case cases[] = {
        {"环境 一", "环境 一"},
        {"昞", "\\u661e"},  // 0x95 0x5C: a plain backslash byte would start an escape
        {"a昞\"", "a\\u661e\\\""},
        {"D:\\u1234abc\\", "D:\\\\u1234abc\\\\"},
        {"D:\\u4e2d\\", "D:\\\\u4e2d\\\\"},
        {"\\\\server\\share\\", "\\\\\\\\server\\\\share\\\\"},
        {"tab\there\r\n", "tab\\there\\r\\n"},
        {"\x01", "\\u0001"},
        {"€ é", "\x80 \xA8\xA6"},
        {"/", "/"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EnvEntry entry = Example();
        // The same text goes into a file path, a version and the hand-only sys field, so they all
        // round-trip alike; only the name is looked for in the file bytes.
        entry.name = entry.vs = entry.epath = entry.sys = c.text;
        ASSERT_TRUE(EnvStore::Save({entry}));
        const std::string file = ReadHostFile(File());
        EXPECT_NE(file.find("\"name\" : \"" + c.inFile + "\","), std::string::npos) << file;
        EXPECT_EQ(EnvStore::Load(), std::vector<EnvEntry>{entry}) << c.text;
        // Example is flagged current and is the only entry, so it must come back unchanged. epath
        // names a file, so no trailing backslash is added even when the text ends without one.
        EXPECT_EQ(env::LoadCurrentEnvironment(), entry) << c.text;
    }
}

TEST_F(EnvFile, NumbersAndFlagsReadBackAsSaved) {
    std::vector<EnvEntry> entries(3, Example());
    entries[0].bit = 32;
    entries[0].iscurr = 0;
    entries[1].bit = 64;
    entries[1].iscurr = 1;
    // bit is not limited to 32 or 64 on save or load, so -7 round-trips.
    entries[2].bit = -7;
    entries[2].iscurr = 0;
    ASSERT_TRUE(EnvStore::Save(entries));
    EXPECT_EQ(EnvStore::Load(), entries);
    // The one entry with iscurr 1 is the one chosen.
    EXPECT_EQ(env::LoadCurrentEnvironment(), entries[1]);
}

TEST_F(EnvFile, ASaveThatCannotWriteLeavesTheOldFileWhole) {
    WriteHostFile(File(), kExampleFile);
    // The owner-only read permission makes the write fail. The later count of 1 entry in config
    // shows that no temporary file was left beside the old one.
    std::filesystem::permissions(File(), std::filesystem::perms::owner_read);
    EXPECT_FALSE(EnvStore::Save({EnvEntry{}}));
    EXPECT_EQ(ReadHostFile(File()), kExampleFile);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "config"),
                            std::filesystem::directory_iterator()),
              1);

    std::filesystem::permissions(File(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    // With the config folder gone, Save returns false and does not create the folder again.
    std::filesystem::remove_all(dir / "config");
    EXPECT_FALSE(EnvStore::Save({Example()}));
    EXPECT_FALSE(std::filesystem::exists(dir / "config"));
}

// Each char16_t unit becomes two bytes, high byte first when bigEndian is set. The byte-order-mark
// cases use this to build their files.
std::string Utf16(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

struct LoadCase {
    const char* what;
    std::optional<std::string> file;  // nothing: no file at all
    std::vector<std::string> names;   // names of EnvStore::Load(), in order
    std::vector<int32_t> flags;       // their iscurr
    std::string currentName;          // name of LoadCurrentEnvironment()
};

TEST_F(EnvFile, LoadTakesWhatTheFileHoldsAndNeverFails) {
    // Notable outcomes: with two flagged, the current is the last flagged, b; with none flagged it
    // is the first. A nonzero number counts as current (2.5 gives 1, 0.0 gives 0), while strings
    // and arrays give 0. Items that are not objects still yield default entries in their places. A
    // root that is not an array, deep nesting and broken JSON all yield nothing.
    const LoadCase cases[] = {
        {"no file", std::nullopt, {}, {}, ""},
        {"empty file", "", {}, {}, ""},
        {"blank lines", "\r\n\r\n  \t\r\n", {}, {}, ""},
        {"not JSON", "[{\"name\":", {}, {}, ""},
        {"null", "null", {}, {}, ""},
        {"empty array", "[]", {}, {}, ""},
        {"object root", R"({"name":"a","iscurr":1})", {}, {}, ""},
        {"too deep", std::string(100000, '[') + std::string(100000, ']'), {}, {}, ""},
        {"two current",
         R"([{"name":"a","iscurr":1},{"name":"b","iscurr":1}])",
         {"a", "b"},
         {1, 1},
         "b"},
        {"booleans",
         R"([{"name":"a","iscurr":false},{"name":"b","iscurr":true}])",
         {"a", "b"},
         {0, 1},
         "b"},
        {"none current", R"([{"name":"a","iscurr":0},{"name":"b"}])", {"a", "b"}, {0, 0}, "a"},
        {"other numbers",
         R"([{"name":"a","iscurr":2.5},{"name":"b","iscurr":0.0}])",
         {"a", "b"},
         {1, 0},
         "a"},
        {"comments and trailing text", "// envs\n[{\"name\":\"a\"}] trailing", {"a"}, {0}, "a"},
        {"not objects",
         R"([1,"x",null,[],{"name":"c","iscurr":1}])",
         {"", "", "", "", "c"},
         {0, 0, 0, 0, 1},
         "c"},
        {"wrong flag type",
         R"([{"name":"a","iscurr":"1"},{"name":"b","iscurr":[1]}])",
         {"a", "b"},
         {0, 0},
         "a"},
        {"raw 0x5C trail byte", "[{\"name\":\"昞\",\"iscurr\":1}]", {"昞"}, {1}, "昞"},
        {"byte-order mark, UTF-8",
         "\xEF\xBB\xBF" + U8(u8"[{\"name\":\"环境\"}]"),
         {"环境"},
         {0},
         "环境"},
        {"byte-order mark, UTF-16 LE",
         Utf16(u"\uFEFF[{\"name\":\"环境\"}]", false),
         {"环境"},
         {0},
         "环境"},
        {"byte-order mark, UTF-16 BE",
         Utf16(u"\uFEFF[{\"name\":\"环境\"}]", true),
         {"环境"},
         {0},
         "环境"},
    };
    for (const LoadCase& c : cases) {
        // The file is removed before each case, so the no-file case really has no file and earlier
        // writes cannot carry over.
        std::filesystem::remove(File());
        if (c.file) WriteHostFile(File(), *c.file);
        std::vector<std::string> names;
        std::vector<int32_t> flags;
        for (const EnvEntry& e : EnvStore::Load()) {
            names.push_back(e.name);
            flags.push_back(e.iscurr);
        }
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(flags, c.flags) << c.what;
        const EnvEntry current = env::LoadCurrentEnvironment();
        EXPECT_EQ(current.name, c.currentName) << c.what;
        // With nothing loaded, the current environment must equal a default EnvEntry in every
        // field, not only in its empty name.
        if (c.names.empty()) {
            EXPECT_EQ(current, EnvEntry{}) << c.what;
        }
    }
}

// A hand-edited file may hold folders without their final backslash. The
// current environment has them with it, whatever the file holds, so that every
// caller can append a file name; the list the environment window edits keeps
// the file's texts. Program and icon are files and stay as they are.
TEST_F(EnvFile, TheCurrentEnvironmentsFoldersEndWithABackslash) {
    struct Case {
        std::string inFile;  // between the quotes
        std::string text;    // what the file holds
        std::string folder;  // the current environment's folder
    };
    const Case cases[] = {
        {"D:\\\\Work", "D:\\Work", "D:\\Work\\"},
        {"D:\\\\Work\\\\", "D:\\Work\\", "D:\\Work\\"},
        {"D:/Work/", "D:/Work/", "D:/Work/"},
        {"D:\\\\誠", "D:\\誠", "D:\\誠\\"},  // 誠 is D5 5C: its second byte is no backslash
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const std::string value = "\"" + c.inFile + "\"";
        WriteHostFile(File(), "[{\"name\":\"a\",\"iscurr\":1,\"epath\":" + value +
                                  ",\"ipath\":" + value + ",\"mpath\":" + value +
                                  ",\"spath\":" + value + ",\"ppath\":" + value + "}]");
        EnvEntry inFile;
        inFile.name = "a";
        inFile.iscurr = 1;
        inFile.epath = inFile.ipath = inFile.mpath = inFile.spath = inFile.ppath = c.text;
        EXPECT_EQ(EnvStore::Load(), std::vector<EnvEntry>{inFile}) << c.text;
        EnvEntry current = inFile;
        // Only the three folder fields change. D:\Work gains a backslash, a folder that already
        // has one keeps it as is, and a folder ending in a forward slash gets nothing added.
        current.mpath = current.spath = current.ppath = c.folder;
        EXPECT_EQ(env::LoadCurrentEnvironment(), current) << c.text;
    }
}

// A key whose value has the wrong type falls back to its default, while the other keys of the same
// object still load; spath and iscurr survive beside the broken ones. bit 32.0 becomes 32, but the
// string "32" and 4294967296 give the default.
TEST_F(EnvFile, MissingKeysAndValuesOfOtherTypesGiveDefaults) {
    WriteHostFile(File(), R"([
        {"name": 5, "vb": null, "vs": ["M110"], "bit": "32", "epath": {"a": 1},
         "mpath": true, "spath": "D:\\Work\\", "iscurr": 1},
        {"bit": 32.0, "sys": "kept"},
        {"bit": 4294967296, "name": "big"}
    ])");
    EnvEntry first;
    first.spath = "D:\\Work\\";
    first.iscurr = 1;
    EnvEntry second;
    second.bit = 32;
    second.sys = "kept";
    EnvEntry third;
    third.name = "big";
    EXPECT_EQ(EnvStore::Load(), (std::vector<EnvEntry>{first, second, third}));
    // The first object is the only one flagged, so it is the current one.
    EXPECT_EQ(env::LoadCurrentEnvironment(), first);
}

}  // namespace
