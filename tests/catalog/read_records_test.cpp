#include <gtest/gtest.h>

#include "catalog/catalog_api.h"

namespace {

namespace api = catalog::CatalogApi;
using catalog::PluginRecordList;

// Answers as the HTTP client hands them over: GBK text, with escapes as the
// server wrote them.
struct DecodeCase {
    const char* answer;
    const char* expectedDesc;
};

class ReadRecords : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ReadRecords, DecodesTextsCorrectly) {
    PluginRecordList records;
    ASSERT_TRUE(api::ReadRecords(GetParam().answer, records)) << GetParam().answer;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].plugin_desc, GetParam().expectedDesc) << GetParam().answer;
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, ReadRecords,
    ::testing::Values(
        DecodeCase{R"([{"plugin_desc":"\u4e2d\u6587"}])", "中文"},
        DecodeCase{R"([{"plugin_desc":"\u4E2D\U6587"}])", "中文"},  // capitals too
        DecodeCase{R"([{"plugin_desc":"\u41z"}])", "Az"},           // the short form of old servers
        DecodeCase{R"([{"plugin_desc":"\u412z"}])", "A2z"},
        DecodeCase{"[{\"plugin_desc\":\"\x95\\\"}]", "\x95\\"},   // trail byte 0x5C
        DecodeCase{R"([{"plugin_desc":"\\U4e2d"}])", "\\U4e2d"},  // an escaped backslash
        DecodeCase{R"([{"plugin_desc":"say \u0022hi\u0022"}])", "say \"hi\""},
        DecodeCase{R"([{"plugin_desc":"C:\u005cPTC"}])", "C:\\PTC"},
        DecodeCase{R"([{"plugin_desc":"a\"b\\c\/d"}])", "a\"b\\c/d"},
        DecodeCase{R"([{"plugin_desc":"\ud83d\ude00!"}])", "?!"},   // a pair, not in GBK
        DecodeCase{R"([{"plugin_desc":"测量助手"}])", "测量助手"},  // raw text, not escaped
        DecodeCase{R"([{"plugin_desc":"\u0e01"}])", "?"},
        DecodeCase{R"([{"plugin_desc":"\u00e9"}])", "\xA8\xA6"},  // é, which GBK has
        DecodeCase{R"([{"plugin_desc":"中\u6587"}])", "中文"},    // raw text, then an escape
        // 昞 (95 5C) then "u4e2d": the second byte of a character starts no escape.
        DecodeCase{"[{\"plugin_desc\":\"\x95\x5Cu4e2d\"}]", "\x95\x5Cu4e2d"},
        DecodeCase{R"([{"plugin_desc":"\u20ac"}])", "\x80"}));  // the euro sign of code page 936

TEST(ReadRecordsShapes, RootsAndElementsOfOtherKinds) {
    const std::pair<const char*, bool> cases[] = {
        {"[]", true},
        {"{}", true},
        {"null", true},
        {"\"x\"", true},
        {"", false},
        {"[", false},
        {"not json", false},
        {R"({"qun_id":"1"})", true},
        {"[1]", true},
        {"[null]", true},
        {"[[{\"qun_id\":\"1\"}]]", true},
    };
    for (const auto& [answer, parsed] : cases) {
        PluginRecordList records(2);
        EXPECT_EQ(api::ReadRecords(answer, records), parsed) << answer;
        EXPECT_TRUE(records.empty()) << answer;
    }
}

TEST(ReadRecordsShapes, DeepNestingIsRejectedWithoutCrashing) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    PluginRecordList records;
    EXPECT_FALSE(api::ReadRecords(deep, records));
    EXPECT_TRUE(records.empty());
}

TEST(ReadRecordsShapes, ElementsKeepTheirOrder) {
    PluginRecordList records;
    ASSERT_TRUE(api::ReadRecords(
        "[{\"plugin_id\":\"3\"},\r\r\n{\"plugin_id\":\"1\"},{\"plugin_id\":\"2\"}]", records));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].plugin_id, 3);
    EXPECT_EQ(records[1].plugin_id, 1);
    EXPECT_EQ(records[2].plugin_id, 2);
}

// The GetCreoVersion answer, read without a server: last object first, GBK
// texts, each a C string.
TEST(ReadCreoVersions, ReadsTheNamesLastObjectFirst) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {R"([{"creoversion_name":"Creo7.0"},{"creoversion_name":"\u6d4b"}])", {"测", "Creo7.0"}},
        {R"([{"creoversion_name":"A\u0000B"},{"creoversion_name":1},"C"])", {"A"}},
        {R"({"creoversion_name":"A"})", {}},
        {"[", {}},
    };
    for (const auto& [answer, names] : cases) EXPECT_EQ(api::ReadCreoVersions(answer), names);
}

}  // namespace
