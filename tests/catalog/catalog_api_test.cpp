/*
 * Drives each catalogue API call against the demo catalogue server that the CatalogTest fixture
 * starts. It then reads back what the server recorded to check the method, path, query and form
 * fields byte for byte, along with what the call returned. Failures are injected per target with
 * Misbehaviour rules before the call, and the fixture's message recorder shows which failures
 * reach the user. Tests that make several calls clear or reset the server between them so that
 * OnlyRequest sees a single request.
 */
#include "catalog/catalog_api.h"

#include <gmock/gmock.h>

#include <functional>

#include "catalog/catalog_test_env.h"
#include "catalog/qv_http_client.h"
#include "support/mac_address.h"

namespace {

namespace api = catalog::CatalogApi;
using catalog::PluginRecord;
using catalog::PluginRecordList;
using catalogtest::Fields;
using catalogtest::Misbehaviour;
using testsupport::U8;

// Every API request's query must carry these fields in this order, with the MAC appended last by
// FixedQueryWithMac; the method's own fields travel in the body instead.
const Fields kFixedQuery = {
    {"apiversion", "1.0"},
    {"appid", "5E2A9F30-41B7-4C6D-A8E1-3B9C6D2F0A74"},
    {"appkey", "A3C2DBDFE0B5E92D91C25C7B3401F732"},
    {"appversion", "1.0.0.8"},
    {"appbit", "32"},
};

Fields FixedQueryWithMac() {
    Fields fields = kFixedQuery;
    fields.emplace_back("mac", support::GetMacAddressText());
    return fields;
}

// The record the sample catalogue gives for one of its instances, in GBK.
PluginRecord Expected(const catalogdemo::Record& record) {
    // Going through FromJson compares the API's records against the same parsing the client
    // applies to the server's JSON.
    Json::Value object(Json::objectValue);
    for (const auto& [key, value] : record) object[key] = value;
    return PluginRecord::FromJson(object);
}

class Catalog : public CatalogTest {
  protected:
    // Only the target and status are set; every other field of the rule keeps its default.
    void Misbehave(std::string target, int status = 0) {
        Misbehaviour rule;
        rule.target = std::move(target);
        rule.status = status;
        server.Misbehave(rule);
    }
};

// Every method: the form it sends, field by field in order.
struct MethodCase {
    const char* name;
    std::function<void()> call;
    Fields form;
};

TEST_F(Catalog, EveryMethodSendsItsFieldsInOrderWithTheFixedQuery) {
    const std::string mac = support::GetMacAddressText();
    // Aggregate order: type, linkman, mail, important, emergent, desc, plugin bit, vb, vs. The
    // form below expects true as 1, false as 0, and the description's & = + % arriving unchanged.
    api::Feedback feedback{"安装问题", "张三", "z@example.com", true,  false,
                           "a&b=c+d%", 64,     "Creo7.0",       "M060"};
    PluginRecordList records;
    const MethodCase cases[] = {
        {"GetInstanceByID",
         [] {
             PluginRecord record;
             api::GetInstanceByID(catalog::Catalogue(), 101001, "dll", 32, "Creo4.0", record);
         },
         {{"method", "GetInstanceByID"},
          {"instance_bit", "32"},
          {"instance_creoversion", "Creo4.0"},
          {"instance_type", "dll"},
          {"key", "101001"}}},
        {"GetQunByID",
         [&] { api::GetQunByID(catalog::Catalogue(), 2, 64, "Creo7.0", records); },
         {{"method", "GetQunByID"},
          {"instance_bit", "64"},
          {"instance_creoversion", "Creo7.0"},
          {"key", "2"}}},
        {"search",
         [&] { api::Search(catalog::Catalogue(), "测量", 32, "Creo9.0", records); },
         {{"method", "search"},
          {"instance_bit", "32"},
          {"instance_creoversion", "Creo9.0"},
          {"key", U8(u8"测量")}}},
        {"love",
         [] { api::Love(catalog::Catalogue(), 7); },
         {{"method", "love"}, {"plugin_id", "7"}, {"pl_mac", mac}}},
        {"question",
         [&] { api::Question(catalog::Catalogue(), feedback); },
         {{"method", "question"},
          {"question_type", U8(u8"安装问题")},
          {"question_linkman", U8(u8"张三")},
          {"question_linkmail", "z@example.com"},
          {"question_important", "1"},
          {"question_emergent", "0"},
          {"question_qvxversion", "1.0.0.3"},
          {"question_qvxbit", "32"},
          {"question_vb", "Creo7.0"},
          {"question_vs", "M060"},
          {"question_plugintype", ""},
          {"question_pluginbit", "64"},
          {"question_mac", mac},
          {"question_desc", "a&b=c+d%"}}},
        {"GetCreoVersion",
         [] { api::GetCreoVersion(catalog::Catalogue()); },
         {{"method", "GetCreoVersion"}}},
    };
    // Requests are cleared first so that OnlyRequest sees just this method's request; the
    // Content-Type check is shared by all six methods.
    for (const MethodCase& method : cases) {
        server.ClearRequests();
        method.call();
        const catalogtest::RecordedRequest request = OnlyRequest();
        EXPECT_EQ(request.method, "POST") << method.name;
        EXPECT_EQ(request.Path(), "/api/") << method.name;
        EXPECT_EQ(request.QueryFields(), FixedQueryWithMac()) << method.name;
        EXPECT_EQ(request.FormFields(), method.form) << method.name;
        EXPECT_EQ(request.Header("Content-Type"),
                  "application/x-www-form-urlencoded;charset=UTF-8");
    }
    // None of the six calls may show a message against the healthy server.
    EXPECT_TRUE(messages.empty());
}

TEST_F(Catalog, TheWireFormIsByteForByteWhatTheToolSends) {
    PluginRecordList records;
    // An empty key drops the key field entirely rather than sending key=.
    api::Search(catalog::Catalogue(), "", 64, "Creo7.0", records);
    EXPECT_EQ(OnlyRequest().body, "method=search&instance_bit=64&instance_creoversion=Creo7.0");
    // The query is exactly the fixed fields followed by the MAC, so no method field goes into it.
    EXPECT_EQ(OnlyRequest().Query(), api::FixedFields() + "&mac=" + support::GetMacAddressText());

    server.ClearRequests();
    api::Love(catalog::Catalogue(), 7);
    EXPECT_EQ(OnlyRequest().body, "method=love&plugin_id=7&pl_mac=" + support::GetMacAddressText());

    server.ClearRequests();
    // Chinese text is converted from GBK and sent as raw UTF-8 bytes in the body, not
    // percent-encoded.
    api::Search(catalog::Catalogue(), "中文", 32, "Creo7.0", records);
    EXPECT_EQ(OnlyRequest().body,
              "method=search&instance_bit=32&instance_creoversion=Creo7.0&key=" + U8(u8"中文"));
}

TEST_F(Catalog, SearchReturnsTheCataloguesRecordsInItsOrder) {
    PluginRecordList records;
    ASSERT_TRUE(api::Search(catalog::Catalogue(), "", 64, "Creo7.0", records));
    const std::vector<catalogdemo::Record> expected = catalogdemo::SearchRecords(64, "Creo7.0", "");
    ASSERT_EQ(records.size(), expected.size());
    // The records must match the sample data's own search for the same bit and version, in the
    // same order.
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i], Expected(expected[i]));

    const PluginRecord& measure = records.front();
    EXPECT_EQ(measure.plugin_desc, "测量助手");
    EXPECT_EQ(measure.qun_desc, "常用工具集");
    EXPECT_EQ(measure.version_no, "1.2.0");
    EXPECT_EQ(measure.instance_bit, 64);
    EXPECT_EQ(measure.instance_protk.rfind(
                  "NAME qvmeasure\r\nSTARTUP dll\r\nEXEC_FILE x64\\qvmeasure.dll", 0),
              0u);
    // The size the catalogue reports is the byte size of the archive file behind attachment 12, so
    // the sample data and these archives must agree.
    EXPECT_EQ(
        measure.attachment_size,
        static_cast<int>(std::filesystem::file_size(catalogtest::DemoCatalog::ArchivePath(12))));

    // The list is reused here, and exactly three records must remain, so the earlier results are
    // replaced rather than appended to.
    ASSERT_TRUE(api::Search(catalog::Catalogue(), "模具", 64, "Creo7.0", records));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].qun_isall, 1);
    // A key with no match still succeeds and yields an empty list.
    ASSERT_TRUE(api::Search(catalog::Catalogue(), "no such plug-in", 64, "Creo7.0", records));
    EXPECT_TRUE(records.empty());
}

TEST_F(Catalog, SearchKeysWithFormCharactersArriveAsTyped) {
    PluginRecordList records;
    // Each key mixes characters that have a meaning in a form body (&, =, +, %, # and a space),
    // and the parsed field must still equal the key converted to UTF-8.
    for (const std::string key : {"a&key=1", "c++", "100%", "#1", "测量 助手"}) {
        server.ClearRequests();
        api::Search(catalog::Catalogue(), key, 64, "Creo7.0", records);
        EXPECT_EQ(catalogtest::FieldValue(OnlyRequest().FormFields(), "key"),
                  testsupport::Utf8FromGbk(key))
            << key;
    }
}

TEST_F(Catalog, GroupsAndInstances) {
    PluginRecordList records;
    // Group 2 filtered to 32-bit Creo5.0 gives three records, all in the moldkit group and all
    // with the requested bit and version.
    ASSERT_TRUE(api::GetQunByID(catalog::Catalogue(), 2, 32, "Creo5.0", records));
    ASSERT_EQ(records.size(), 3u);
    for (const PluginRecord& record : records) {
        EXPECT_EQ(record.qun_name, "moldkit");
        EXPECT_EQ(record.instance_bit, 32);
        EXPECT_EQ(record.instance_creoversion, "Creo5.0");
    }
    ASSERT_TRUE(
        api::GetQunByID(catalog::Catalogue(), 99, 32, "Creo5.0", records));  // the answer []
    EXPECT_TRUE(records.empty());

    // An installed old version learns of the newest one.
    const catalogdemo::Instance* old = catalogdemo::FindInstance(101, "1.0.0", "Creo7.0", 64);
    ASSERT_NE(old, nullptr);
    PluginRecord newest;
    // Asking with the old instance's id returns the newest instance of the same plug-in, and the
    // uppercase DLL still matches.
    EXPECT_EQ(api::GetInstanceByID(catalog::Catalogue(), old->id, "DLL", 64, "Creo7.0", newest),
              api::Lookup::Found);
    EXPECT_EQ(newest.version_no, "1.2.0");
    EXPECT_EQ(newest.instance_id, catalogdemo::FindInstance(101, "1.2.0", "Creo7.0", 64)->id);
    // A type with no instance gives NotFound and resets the output record to its default.
    EXPECT_EQ(api::GetInstanceByID(catalog::Catalogue(), old->id, "java", 64, "Creo7.0", newest),
              api::Lookup::NotFound);
    EXPECT_EQ(newest, PluginRecord());
}

TEST_F(Catalog, NoGroupOrInstanceIsToldFromAFailedRequest) {
    // Both targets answer 500, so each of the two calls fails once and shows one message.
    Misbehave("GetInstanceByID", 500);
    Misbehave("GetQunByID", 500);
    const catalogdemo::Instance* old = catalogdemo::FindInstance(101, "1.0.0", "Creo7.0", 64);
    PluginRecord record;
    // A preset field shows that the record is cleared on failure, not left as it was.
    record.plugin_id = 7;
    EXPECT_EQ(api::GetInstanceByID(catalog::Catalogue(), old->id, "DLL", 64, "Creo7.0", record),
              api::Lookup::Failed);
    EXPECT_EQ(record, PluginRecord());
    // A list holding one record must likewise come back empty.
    PluginRecordList records(1);
    EXPECT_FALSE(api::GetQunByID(catalog::Catalogue(), 2, 64, "Creo7.0", records));
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(messages.size(), 2u) << "each failure told by the catalogue layer";
}

TEST_F(Catalog, GetInstanceByIDWithoutAnIdSendsNothing) {
    // Zero and negative ids are refused before any request is sent, and the record is still
    // cleared.
    for (int id : {0, -5}) {
        PluginRecord record;
        record.plugin_id = 3;
        EXPECT_EQ(api::GetInstanceByID(catalog::Catalogue(), id, "dll", 64, "Creo7.0", record),
                  api::Lookup::NotFound);
        EXPECT_EQ(record.qun_id, 0);
        EXPECT_EQ(record.plugin_id, 0);
        EXPECT_EQ(record.instance_id, 0);
        EXPECT_EQ(record, PluginRecord());
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(Catalog, LoveCountsAndQuestionIsLogged) {
    // After one love, the plug-in's heart count as read back by a search is 43.
    EXPECT_TRUE(api::Love(catalog::Catalogue(), 101));
    PluginRecordList records;
    ASSERT_TRUE(api::Search(catalog::Catalogue(), "qvmeasure", 64, "Creo7.0", records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].plugin_heart, 43);

    api::Feedback feedback;
    feedback.desc = "下载很慢 & 偶尔失败";
    EXPECT_TRUE(api::Question(catalog::Catalogue(), feedback));
    EXPECT_NE(server.Questions().find("\\u4e0b\\u8f7d\\u5f88\\u6162 & "), std::string::npos)
        << server.Questions();
}

TEST_F(Catalog, CreoVersionsComeOldestFirstOrFromTheFixedList) {
    std::vector<std::string> expected = catalogdemo::CreoVersionsNewestFirst();
    std::reverse(expected.begin(), expected.end());
    // The server lists versions newest first, and the call returns them reversed.
    EXPECT_EQ(api::GetCreoVersion(catalog::Catalogue()), expected);

    Misbehave("GetCreoVersion", 500);
    const std::vector<std::string> fallback = {"ProE4.0", "ProE5.0", "Creo1.0", "Creo2.0",
                                               "Creo3.0", "Creo4.0", "Creo5.0", "Creo6.0",
                                               "Creo7.0", "Creo8.0", "Creo9.0", "Creo10.0"};
    // On a failed request the call returns this built-in list of twelve names, oldest first, and
    // shows no message.
    EXPECT_EQ(api::GetCreoVersion(catalog::Catalogue()), fallback);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Catalog, CreoVersionAnswersOfOtherShapesGiveNoNames) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {R"([{"creoversion_name":"A"},{"creoversion_name":"B"},{"creoversion_name":"C"}])",
         {"C", "B", "A"}},
        {"[]", {}},
        {"{\"creoversion_name\":\"A\"}", {}},
        {"not json", {}},
        {R"([{"creoversion_name":"A"},3,{"other":"B"}])", {"A"}},
        {R"([{"creoversion_name":"Creo7.0\u0000x"}])", {"Creo7.0"}},  // a C string
    };
    for (const auto& [body, names] : cases) {
        // Reset drops the previous case's rule before the next body is installed.
        server.Reset();
        Misbehaviour rule;
        rule.target = "GetCreoVersion";
        rule.body = body;
        server.Misbehave(rule);
        EXPECT_EQ(api::GetCreoVersion(catalog::Catalogue()), names) << body;
    }
}

TEST_F(Catalog, DownloadUrlCarriesTheMethodInTheQueryAndNoMac) {
    // The download URL carries the method and attachment id in the query after the fixed fields,
    // with no MAC.
    EXPECT_EQ(api::DownloadUrl(Address(), 21), "http://" + server.host() + "/api/?" +
                                                   api::FixedFields() +
                                                   "&method=download&attachment_id=21");
    EXPECT_EQ(catalog::GroupPageUrl(Address(), 12),
              "http://" + server.host() + "/api/exhibition.php?qun_id=12");
    // A zero id is still formatted into the page URL.
    EXPECT_EQ(catalog::PluginPageUrl(Address(), 0),
              "http://" + server.host() + "/api/exhibition.php?plugin_id=0");
}

// A failed request: the message the user sees, and what the method returns.
struct FailureCase {
    const char* name;
    Misbehaviour rule;
    std::string message;  // empty: no message
    // The expected return of Search: true in the cases whose body parses as JSON, and false for
    // HTTP failures and non-JSON bodies.
    bool parsed;
};

TEST_F(Catalog, FailedSearchesTellTheUserAndGiveNoRecords) {
    auto rule = [](int status, long long dropAfter = -1, std::optional<std::string> body = {}) {
        Misbehaviour m;
        m.target = "search";
        m.status = status;
        m.dropAfter = dropAfter;
        m.body = std::move(body);
        return m;
    };
    // Status 0 keeps the server's normal answer. dropAfter 50 cuts the connection after 50 bytes,
    // which is reported as status 200 with 12030. The JSON-shape cases show no message and differ
    // only in the return value.
    const FailureCase cases[] = {
        {"500", rule(500), "error 500 : 错误码：500", false},
        {"404", rule(404), "error 404 : 错误码：404", false},
        {"dropped", rule(0, 50), "error 200 : 服务器连接错误！\r\n12030\r\n", false},
        {"object root", rule(0, -1, R"({"qun_id":"1"})"), "", true},
        {"not json", rule(0, -1, "<html>maintenance</html>"), "", false},
        {"elements not objects", rule(0, -1, R"([1,"x",null,[],{"plugin_name":"a"}])"), "", true},
    };
    for (const FailureCase& failure : cases) {
        server.Reset();
        messages.clear();
        server.Misbehave(failure.rule);
        // One record goes in so that each case shows whether the list is cleared.
        PluginRecordList records = {PluginRecord()};
        EXPECT_EQ(api::Search(catalog::Catalogue(), "", 64, "Creo7.0", records), failure.parsed)
            << failure.name;
        // Only the mixed array keeps a record, made from its one object element.
        if (std::string(failure.name) == "elements not objects") {
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].plugin_name, "a");
        } else {
            EXPECT_TRUE(records.empty()) << failure.name;
        }
        // Cases with a message expect exactly one and compare only its prefix, since the system's
        // own text follows.
        if (failure.message.empty())
            EXPECT_TRUE(messages.empty()) << failure.name;
        else if (messages.size() != 1)
            ADD_FAILURE() << failure.name << ": " << messages.size() << " messages";
        else  // a connection's failure goes on with the system's words
            EXPECT_EQ(messages[0].substr(0, failure.message.size()), failure.message)
                << failure.name;
    }
}

TEST_F(Catalog, ARefusedConnectionIsReportedWithTheErrorNumber) {
    // Port 1 on the loopback address has no listener in these tests, so the connection is refused.
    catalog::SetCatalogHostForTesting("127.0.0.1:1");
    PluginRecordList records;
    EXPECT_FALSE(api::Search(catalog::Catalogue(), "", 64, "Creo7.0", records));
    ASSERT_EQ(messages.size(), 1u);
    // The message starts with status 0 and 12029 and ends by naming the server it tried.
    EXPECT_THAT(messages[0], ::testing::StartsWith("error 0 : 服务器连接错误！\r\n12029\r\n"));
    EXPECT_THAT(messages[0], ::testing::EndsWith("（服务器 127.0.0.1:1）"));
    // Love fails the same way and returns false.
    EXPECT_FALSE(api::Love(catalog::Catalogue(), 101));
}

}  // namespace

namespace {

// The exhibition pages are fetched with a plain GET on the catalogue host. The group page must
// contain the group's name and one member's Chinese name, and plug-in id 0 gives 404 and a failed
// Request.
TEST_F(CatalogTest, InformationPagesAreChineseHtmlOnTheCatalogueHost) {
    catalog::QvHttpClient group;
    group.SetUrl(catalog::GroupPageUrl(Address(), 2));
    ASSERT_TRUE(group.Request()) << group.GetError();
    EXPECT_NE(group.GetResponse().find("模具设计套件"), std::string::npos);
    EXPECT_NE(group.GetResponse().find("顶针设计"), std::string::npos);

    catalog::QvHttpClient unknown;
    unknown.SetUrl(catalog::PluginPageUrl(Address(), 0));
    EXPECT_FALSE(unknown.Request());
    EXPECT_EQ(unknown.GetStatusCode(), 404u);

    // The first recorded request is the group page's, with its query kept in the target.
    const catalogtest::RecordedRequest request = server.Requests().front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/api/exhibition.php?qun_id=2");
}

}  // namespace
