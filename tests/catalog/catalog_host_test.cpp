// The catalogue address in force: the built-in (here the test's) host unless
// config\qvx.ini's [CATALOG] names another, and settings that cannot be used.
#include "catalog/catalog_host.h"

#include <gmock/gmock.h>

#include "catalog/catalog_api.h"
#include "catalog/catalog_test_env.h"

namespace {

namespace api = catalog::CatalogApi;
using Kind = catalog::CatalogAddressError::Kind;

// One [CATALOG] section and what it must yield: an origin, or else an error kind naming the
// refused value.
struct SettingsCase {
    const char* catalogSection;  // the lines after "[CATALOG]"
    const char* origin;          // the address in force; "" for the test's own host
    Kind error;                  // when `origin` is null
    const char* refused;         // the value the error names
};

TEST_F(CatalogTest, TheCatalogSectionDecidesTheAddress) {
    const SettingsCase cases[] = {
        {"", "", {}, nullptr},
        {"HOST=\r\nPORT=", "", {}, nullptr},
        {"HOST=https://catalogue.example.com", "https://catalogue.example.com", {}, nullptr},
        {"HOST=catalogue.example.com\r\nPORT=8080",
         "http://catalogue.example.com:8080",
         {},
         nullptr},
        {"HOST=HTTPS://Cat.Example.com:8443/", "https://Cat.Example.com:8443", {}, nullptr},
        {"HOST=http://10.1.2.3\r\nPORT=443", "http://10.1.2.3:443", {}, nullptr},
        {"HOST=https://qvx-cat_01.example.com\r\nPORT=443",
         "https://qvx-cat_01.example.com",
         {},
         nullptr},
        {"HOST=ftp://catalogue.example.com", nullptr, Kind::BadHost, "ftp://catalogue.example.com"},
        {"HOST=https://catalogue.example.com/qvx", nullptr, Kind::BadHost,
         "https://catalogue.example.com/qvx"},
        {"HOST=catalogue example", nullptr, Kind::BadHost, "catalogue example"},
        {"HOST=目录服务器", nullptr, Kind::BadHost, "目录服务器"},
        {"HOST=https://", nullptr, Kind::BadHost, "https://"},
        {"HOST=https://h:99999", nullptr, Kind::BadHost, "https://h:99999"},
        {"HOST=h\r\nPORT=0", nullptr, Kind::BadPort, "0"},
        {"HOST=h\r\nPORT=65536", nullptr, Kind::BadPort, "65536"},
        {"HOST=h\r\nPORT=80a", nullptr, Kind::BadPort, "80a"},
        {"PORT=8080", nullptr, Kind::PortWithoutHost, "8080"},
        {"HOST=h:8443\r\nPORT=8443", nullptr, Kind::PortTwice, "h:8443"},
    };
    for (const SettingsCase& c : cases) {
        // A [PROXY] section comes first, so [CATALOG] must be found after another section and not
        // only at the start of the file.
        WriteIni(std::string("[PROXY]\r\nADDR=\r\n[CATALOG]\r\n") + c.catalogSection + "\r\n");
        const catalog::CatalogAddressResult result = catalog::CurrentCatalogAddress();
        if (c.origin == nullptr) {
            ASSERT_FALSE(result.address) << c.catalogSection;
            EXPECT_EQ(result.error.kind, c.error) << c.catalogSection;
            EXPECT_EQ(result.error.value, c.refused) << c.catalogSection;
            // The error text quotes the refused value in Chinese quotation marks.
            EXPECT_THAT(catalog::CatalogAddressErrorText(result.error),
                        ::testing::HasSubstr(std::string("“") + c.refused + "”"));
            continue;
        }
        ASSERT_TRUE(result.address) << c.catalogSection;
        // An empty origin in the table means the built-in host, which the fixture set to the test
        // server, reached over http.
        const std::string origin = *c.origin ? c.origin : "http://" + server.host();
        EXPECT_EQ(result.address->Origin(), origin) << c.catalogSection;
        // Every URL built from the address starts with the same origin, so one setting moves the
        // API, downloads, pages and site together.
        EXPECT_EQ(catalog::ApiUrl(*result.address), origin + "/api/");
        EXPECT_EQ(api::DownloadUrl(*result.address, 21),
                  origin + "/api/?" + api::FixedFields() + "&method=download&attachment_id=21");
        EXPECT_EQ(catalog::GroupPageUrl(*result.address, 12),
                  origin + "/api/exhibition.php?qun_id=12");
        EXPECT_EQ(catalog::PluginPageUrl(*result.address, 0),
                  origin + "/api/exhibition.php?plugin_id=0");
        EXPECT_EQ(catalog::SiteUrl(*result.address), origin + "/");
    }
}

TEST_F(CatalogTest, TheCatalogueOfTheSettingsAnswersInPlaceOfTheBuiltInOne) {
    // The built-in host is made unreachable, so a successful search shows that the host from the
    // settings was used.
    catalog::SetCatalogHostForTesting("127.0.0.1:1");  // nothing listens there
    WriteIni("[CATALOG]\r\nHOST=127.0.0.1\r\nPORT=" + std::to_string(server.port()) + "\r\n");
    catalog::PluginRecordList records;
    EXPECT_TRUE(api::Search(catalog::Catalogue(), "", 64, "Creo7.0", records));
    EXPECT_FALSE(records.empty());
    EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
    EXPECT_EQ(OnlyRequest().Path(), "/api/");
}

TEST_F(CatalogTest, SettingsThatCannotBeUsedAreToldAndNothingIsSent) {
    WriteIni("[CATALOG]\r\nHOST=https://catalogue.example.com/qvx\r\n");
    catalog::PluginRecordList records;
    EXPECT_FALSE(api::Search(catalog::Catalogue(), "", 64, "Creo7.0", records));
    EXPECT_TRUE(records.empty());
    ASSERT_EQ(messages.size(), 1u);
    // The message names the file, section and key, quotes the refused value and gives an example
    // of an accepted one.
    EXPECT_EQ(messages[0],
              "config\\qvx.ini 中 [CATALOG] 的 HOST 设置无法使用："
              "“https://catalogue.example.com/qvx”。\r\n"
              "请填写插件目录服务器的名称或地址，前面可加 https:// 或 http://，"
              "例如 https://catalogue.example.com。");
    // A refused setting stops the search before anything is sent.
    EXPECT_TRUE(server.Requests().empty());
    // The environment window's list of versions asks without a message, and
    // falls back on its own names as after any failure.
    EXPECT_EQ(api::GetCreoVersion(catalog::Catalogue()).size(), 12u);
    // The fallback adds no second message.
    EXPECT_EQ(messages.size(), 1u);
}

}  // namespace
