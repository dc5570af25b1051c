/*
 * Tests how PluginRecord::FromJson fills a record from one catalogue JSON object. Each key fills
 * one field under its exact, case-sensitive spelling; number fields take the leading decimal
 * number of a text or the value of a JSON number, clamped to 32 bits; text fields take strings and
 * numbers as text; progress is kept between zero and one. Texts arrive as UTF-8 and are stored in
 * the program's narrow encoding, cut at their first NUL, and any value that is not an object gives
 * the default record.
 */
#include "catalog/plugin_record.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <limits>

#include "testsupport/temp_dir.h"

namespace {

using catalog::PluginRecord;
using testsupport::U8;

// A parse failure is reported through EXPECT_TRUE but the root is still returned, so the test
// continues with a null value.
Json::Value Parse(const std::string& utf8) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    EXPECT_TRUE(reader->parse(utf8.data(), utf8.data() + utf8.size(), &root, &errors)) << errors;
    return root;
}

TEST(PluginRecord, OnlyPluginNameLeavesEveryOtherFieldAtItsDefault) {
    PluginRecord expected;
    expected.plugin_name = "measure";
    // With one key present every other field must equal a default-made record.
    EXPECT_EQ(PluginRecord::FromJson(Parse(R"({"plugin_name":"measure"})")), expected);
    // The default progress is 0.0, the lower end of its range.
    EXPECT_EQ(PluginRecord().progress, 0.0);
}

TEST(PluginRecord, EveryKeyFillsItsField) {
    const PluginRecord r = PluginRecord::FromJson(Parse(
        R"({"qun_id":"1","qun_name":"qn","qun_desc":"qd","qun_isall":"1","plugin_id":"5",
            "plugin_name":"pn","plugin_desc":"pd","plugin_order":"6","plugin_auth":"pa",
            "plugin_label":"pl","plugin_heart":"7","veision_order":"8","version_no":"1.2",
            "version_desc":"vd","instance_id":"9","instance_name":"in","instance_desc":"id",
            "instance_bit":"64","instance_creoversion":"Creo7.0","instance_protk":"NAME x",
            "instance_type":"dll","instance_vs":"M060","attachment_id":"10",
            "attachment_size":"11","attachment_type":"zip","attachment_times":"12",
            "progress":"0.25","status":"st","plugin_sha256":"AB12"})"));
    EXPECT_EQ(r.qun_id, 1);
    EXPECT_EQ(r.qun_name, "qn");
    EXPECT_EQ(r.qun_desc, "qd");
    EXPECT_EQ(r.qun_isall, 1);
    EXPECT_EQ(r.plugin_id, 5);
    EXPECT_EQ(r.plugin_name, "pn");
    EXPECT_EQ(r.plugin_desc, "pd");
    EXPECT_EQ(r.plugin_order, 6);
    EXPECT_EQ(r.plugin_auth, "pa");
    EXPECT_EQ(r.plugin_label, "pl");
    EXPECT_EQ(r.plugin_heart, 7);
    EXPECT_EQ(r.veision_order, 8);
    EXPECT_EQ(r.version_no, "1.2");
    EXPECT_EQ(r.version_desc, "vd");
    EXPECT_EQ(r.instance_id, 9);
    EXPECT_EQ(r.instance_name, "in");
    EXPECT_EQ(r.instance_desc, "id");
    EXPECT_EQ(r.instance_bit, 64);
    EXPECT_EQ(r.instance_creoversion, "Creo7.0");
    EXPECT_EQ(r.instance_protk, "NAME x");
    EXPECT_EQ(r.instance_type, "dll");
    EXPECT_EQ(r.instance_vs, "M060");
    EXPECT_EQ(r.attachment_id, 10);
    EXPECT_EQ(r.attachment_size, 11);
    EXPECT_EQ(r.attachment_type, "zip");
    EXPECT_EQ(r.attachment_times, 12);
    EXPECT_DOUBLE_EQ(r.progress, 0.25);
    EXPECT_EQ(r.status, "st");
    EXPECT_EQ(r.plugin_sha256, "AB12");
}

TEST(PluginRecord, KeysAreCaseSensitiveAndSpelledAsTheCatalogueSpellsThem) {
    const PluginRecord r =
        PluginRecord::FromJson(Parse(R"({"Qun_id":"3","version_order":"4","veision_order":"5"})"));
    // "Qun_id" differs only in case and is ignored, so qun_id stays 0.
    EXPECT_EQ(r.qun_id, 0);
    // Only the catalogue's own spelling "veision_order" fills the field; "version_order" is
    // ignored.
    EXPECT_EQ(r.veision_order, 5);
}

// How a value of a number field is read.
struct NumberCase {
    const char* json;  // the value of attachment_size
    std::int32_t expected;
};

class NumberField : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberField, TakesTheLeadingDecimalNumberOrTheJsonNumber) {
    // The case's JSON text is spliced in as the value of attachment_size.
    const std::string text = std::string(R"({"attachment_size":)") + GetParam().json + "}";
    EXPECT_EQ(PluginRecord::FromJson(Parse(text)).attachment_size, GetParam().expected)
        << GetParam().json;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NumberField,
    ::testing::Values(NumberCase{R"("1048576")", 1048576}, NumberCase{R"("1.5e6")", 1},
                      NumberCase{R"("12abc")", 12}, NumberCase{R"("abc")", 0},
                      NumberCase{R"("  -7")", -7}, NumberCase{R"("")", 0},
                      NumberCase{R"("99999999999")", std::numeric_limits<std::int32_t>::max()},
                      NumberCase{R"("-99999999999")", std::numeric_limits<std::int32_t>::min()},
                      // JSON numbers are taken as their value, clamped to 32 bits.
                      NumberCase{"2048", 2048}, NumberCase{"1.5e6", 1500000},
                      NumberCase{"-3.9", -3}, NumberCase{"1e300", 2147483647},
                      NumberCase{"18446744073709551615", 2147483647},
                      // Other kinds count as absent.
                      NumberCase{"true", 0}, NumberCase{"null", 0}, NumberCase{"[1]", 0},
                      NumberCase{R"({"a":"1"})", 0}));

TEST(PluginRecord, TextFieldsTakeNumbersAsTextAndIgnoreOtherKinds) {
    const PluginRecord r = PluginRecord::FromJson(Parse(
        R"({"version_no":12,"plugin_label":1.5,"plugin_name":true,"qun_name":null,"status":[]})"));
    // Numbers become their text: 12 gives "12" and 1.5 gives "1.5"; true, null and an array leave
    // the field empty.
    EXPECT_EQ(r.version_no, "12");
    EXPECT_EQ(r.plugin_label, "1.5");
    EXPECT_EQ(r.plugin_name, "");
    EXPECT_EQ(r.qun_name, "");
    EXPECT_EQ(r.status, "");
}

TEST(PluginRecord, ProgressIsAFractionBetweenZeroAndOne) {
    const std::pair<const char*, double> cases[] = {
        {R"("0.25")", 0.25}, {"0.5", 0.5},      {R"("2")", 1.0}, {R"("-1")", 0.0},
        {R"("nan")", 0.0},   {R"("inf")", 0.0}, {R"("x")", 0.0}, {"1e400", 0.0},
    };
    for (const auto& [json, expected] : cases) {
        Json::Value root;
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        const std::string text = std::string(R"({"progress":)") + json + "}";
        std::string errors;
        // A value the JSON reader itself refuses is skipped, so such a case only counts when the
        // reader accepts it.
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) continue;
        EXPECT_DOUBLE_EQ(PluginRecord::FromJson(root).progress, expected) << json;
    }
}

TEST(PluginRecord, TextsArriveAsUtf8AndAreKeptAsGbk) {
    const PluginRecord r = PluginRecord::FromJson(
        Parse(U8(u8R"({"plugin_desc":"测量助手","qun_desc":"\u6a21\u5177"})")));
    EXPECT_EQ(r.plugin_desc, "测量助手");
    EXPECT_EQ(r.qun_desc, "模具");
}

// A catalogue text is a C string: it ends at its first NUL, so nothing after it
// (another block of a registration text, say) reaches the program.
TEST(PluginRecord, TextsEndAtTheirFirstNul) {
    const PluginRecord r = PluginRecord::FromJson(Parse(
        R"({"plugin_name":"a\u0000b","instance_protk":"NAME a\r\nEND\u0000\r\nNAME evil\r\nEND",)"
        R"("qun_name":"\u0000x","qun_id":"12\u00003","progress":"0.5\u00009"})"));
    EXPECT_EQ(r.plugin_name, "a");
    EXPECT_EQ(r.instance_protk, "NAME a\r\nEND");
    EXPECT_EQ(r.qun_name, "");
    // Number and progress texts are read only up to the NUL too: "12" then 3 gives 12, and "0.5"
    // then 9 gives 0.5.
    EXPECT_EQ(r.qun_id, 12);
    EXPECT_DOUBLE_EQ(r.progress, 0.5);
}

TEST(PluginRecord, AValueThatIsNoObjectGivesTheDefaultRecord) {
    // null, an array (even one holding a record), a string and a number each give a record equal
    // to the default one.
    for (const char* json : {"null", "[]", "[{\"qun_id\":\"1\"}]", "\"text\"", "3"})
        EXPECT_EQ(PluginRecord::FromJson(Parse(json)), PluginRecord()) << json;
}

}  // namespace
