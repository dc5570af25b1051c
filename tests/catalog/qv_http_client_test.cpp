/*
 * Drives QvHttpClient against the demo catalogue server of CatalogTest and checks both what
 * reaches the wire and what the client reports. Covered are method, target, body and headers;
 * charset conversion and line endings of text answers; non-HTML answers kept in temporary files;
 * status, connection, URL and time-out errors; cut-off and chunked bodies; the size limit; and
 * redirects. Tests steer the server with Misbehaviour rules matched by target, and reset or clear
 * it between loop cases. They read the request it recorded through OnlyRequest. Some checks are
 * skipped where Wine's WinINet behaves differently.
 */
#include "catalog/qv_http_client.h"

#include "catalog/catalog_api.h"
#include "catalog/catalog_test_env.h"
#include "testsupport/free_port.h"
#include "testsupport/wine.h"

#include <gmock/gmock.h>

namespace {

using catalog::QvHttpClient;
using catalogtest::Misbehaviour;
using testsupport::U8;

// Sent on every request, GET included.
const std::string kContentType = "application/x-www-form-urlencoded;charset=UTF-8";
const std::string kUserAgent = "Mozilla/5.0 QuorvexHTTPClient/1.0.0.5(x86)";

class HttpClient : public CatalogTest {
  protected:
    // A client for the catalogue address with the fixed fields, so that the
    // server answers 200 unless told otherwise.
    void Prepare(QvHttpClient& client, const std::string& method = "GetCreoVersion") {
        // Order matters: fixed query fields first, then mac, then the method form field; an empty
        // method adds no form field.
        client.SetUrl(catalog::ApiUrl(Address()));
        client.SetQuery(catalog::CatalogApi::FixedFields());
        client.AddQueryParam("mac", "00-11-22-33-44-55");
        if (!method.empty()) client.AddFormParam("method", method);
    }

    // The default content type has a lowercase utf-8 charset, which is the one case where the
    // client converts the text.
    void AnswerWith(std::string body, std::string contentType = "text/html; charset=utf-8") {
        Misbehaviour rule;
        rule.target = "api";
        rule.body = std::move(body);
        rule.contentType = std::move(contentType);
        server.Misbehave(rule);
    }
};

TEST_F(HttpClient, PostCarriesTheQueryInTheUrlAndTheFormAsBodyInUtf8) {
    QvHttpClient client;
    Prepare(client);
    client.AddQueryParam("note", "中文 a");
    client.AddFormParam("extra", "测量");
    ASSERT_TRUE(client.Request()) << client.GetError();
    EXPECT_EQ(client.GetStatusCode(), 200u);

    const catalogtest::RecordedRequest request = OnlyRequest();
    EXPECT_EQ(request.method, "POST");
    // Query parameters follow the fixed fields in the order added, percent-encoded as UTF-8 bytes,
    // with a space as %20 rather than +.
    EXPECT_EQ(request.target, "/api/?" + catalog::CatalogApi::FixedFields() +
                                  "&mac=00-11-22-33-44-55&note=%E4%B8%AD%E6%96%87%20a");
    // The form body carries non-ASCII as raw UTF-8 bytes rather than percent escapes.
    EXPECT_EQ(request.body, "method=GetCreoVersion&extra=" + U8(u8"测量"));
    EXPECT_EQ(request.Header("Content-Type"), kContentType);
    EXPECT_EQ(request.Header("Accept"), "*/*");
    EXPECT_EQ(request.Header("User-Agent"), kUserAgent);
    EXPECT_FALSE(request.HasHeader("Expect"));
    EXPECT_NE(client.GetResponse().find("creoversion_name"), std::string::npos);
}

// With no form parameters, the client sends a GET with an empty body but keeps the same
// Content-Type and User-Agent.
TEST_F(HttpClient, WithoutFormTheRequestIsAGetWithoutBody) {
    QvHttpClient client;
    client.SetUrl(catalog::CatalogApi::DownloadUrl(Address(), 13));
    ASSERT_TRUE(client.Request()) << client.GetError();
    const catalogtest::RecordedRequest request = OnlyRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.body, "");
    EXPECT_EQ(request.Header("User-Agent"), kUserAgent);
    EXPECT_EQ(request.Header("Content-Type"), kContentType);
}

TEST_F(HttpClient, FieldValuesReachTheServerAsTyped) {
    // Characters that delimit or escape URL and form syntax (&, =, +, %, #, space), plus GBK text;
    // each must arrive unchanged as one field.
    const std::string values[] = {"a&b=c", "1+1=2", "100%", "#tag", "x%26y", "中&文", "空 格"};
    for (const std::string& value : values) {
        server.ClearRequests();
        QvHttpClient client;
        Prepare(client);
        client.AddQueryParam("q", value);
        client.AddFormParam("f", value);
        client.Request();
        const catalogtest::RecordedRequest request = OnlyRequest();
        // The source literals are GBK, so the expected value is converted to UTF-8 first: the
        // client turns GBK input into UTF-8 on the wire.
        EXPECT_EQ(catalogtest::FieldValue(request.QueryFields(), "q"),
                  testsupport::Utf8FromGbk(value))
            << value;
        EXPECT_EQ(catalogtest::FieldValue(request.FormFields(), "f"),
                  testsupport::Utf8FromGbk(value))
            << value;
        // Only method and f; a value split at an unescaped & would add fields.
        EXPECT_EQ(request.FormFields().size(), 2u) << value;
    }
}

TEST_F(HttpClient, AStatusOtherThan200FailsWithItsNumber) {
    QvHttpClient client;
    client.SetUrl("http://" + server.host() + "/nothing/");
    client.AddFormParam("method", "search");
    // A 404 fails, exposes its number as the status, leaves the response empty and puts the number
    // in the error text.
    EXPECT_FALSE(client.Request());
    EXPECT_EQ(client.GetStatusCode(), 404u);
    EXPECT_EQ(client.GetError(), "错误码：404");
    EXPECT_EQ(client.GetResponse(), "");
}

TEST_F(HttpClient, TextAnswersAreConvertedOnlyWhenTheCharsetSaysUtfInLowerCase) {
    const std::string utf8 = U8(u8"中文");
    // Only a lowercase "utf-8" charset converts the UTF-8 answer back to the GBK source text; an
    // uppercase or absent charset leaves the bytes as they came.
    const std::pair<std::string, std::string> cases[] = {
        {"text/html; charset=utf-8", "中文"},
        {"text/html; charset=UTF-8", utf8},
        {"text/html", utf8},
    };
    for (const auto& [contentType, expected] : cases) {
        server.Reset();
        AnswerWith(utf8, contentType);
        QvHttpClient client;
        Prepare(client);
        ASSERT_TRUE(client.Request()) << contentType;
        EXPECT_EQ(client.GetResponse(), expected) << contentType;
        // Text answers never leave temporary files.
        EXPECT_TRUE(TempFiles().empty());
    }
}

TEST_F(HttpClient, LinesKeepTheirCarriageReturnAndLeadingEmptyLinesVanish) {
    // Each \n becomes \r\n, even after an existing \r ("a\r\nb" gives "a\r\r\nb"), while leading
    // empty lines and the final newline are dropped ("\n\nx\n" gives "x").
    const std::pair<std::string, std::string> cases[] = {
        {"a\r\nb\r\n\r\nc", "a\r\r\nb\r\r\n\r\r\nc"},
        {"\n\nx\n", "x"},
        {"one\ntwo\n", "one\r\ntwo"},
        {"", ""},
    };
    for (const auto& [body, expected] : cases) {
        server.Reset();
        AnswerWith(body);
        QvHttpClient client;
        Prepare(client);
        ASSERT_TRUE(client.Request());
        EXPECT_EQ(client.GetResponse(), expected);
    }
}

TEST_F(HttpClient, AnAnswerThatIsNoHtmlIsStoredInATemporaryFileUntilTheClientGoes) {
    AnswerWith("[1,2,3]", "application/json");
    {
        QvHttpClient client;
        Prepare(client);
        ASSERT_TRUE(client.Request()) << client.GetError();
        // A file answer leaves GetResponse empty; its bytes are only in the temporary file.
        EXPECT_EQ(client.GetResponse(), "");
        const std::vector<std::filesystem::path> files = TempFiles();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(testsupport::ReadHostFile(files[0]), "[1,2,3]");
    }
    // The client's destructor has removed its temporary file.
    EXPECT_TRUE(TempFiles().empty());
}

// Download 21 is stored as a file byte-identical to the demo archive.
TEST_F(HttpClient, AnArchiveIsAFileAnswerWithTheArchiveBytes) {
    QvHttpClient client;
    client.SetUrl(catalog::CatalogApi::DownloadUrl(Address(), 21));
    ASSERT_TRUE(client.Request()) << client.GetError();
    ASSERT_EQ(TempFiles().size(), 1u);
    EXPECT_EQ(testsupport::ReadHostFile(TempFiles()[0]),
              testsupport::ReadHostFile(catalogtest::DemoCatalog::ArchivePath(21)));
}

TEST_F(HttpClient, ARefusedConnectionIsAConnectionError) {
    QvHttpClient client;
    // A free loopback port that nobody listens on, so the connection is refused.
    const std::string host = "127.0.0.1:" + std::to_string(testsupport::FreeLoopbackPort());
    client.SetUrl("http://" + host + "/api/");
    client.AddFormParam("method", "search");
    EXPECT_FALSE(client.Request());
    // The number, then the system's own words and where the request went.
    const std::string head = "服务器连接错误！\r\n12029\r\n";
    EXPECT_THAT(client.GetError(), ::testing::StartsWith(head));
    EXPECT_THAT(client.GetError(), ::testing::EndsWith("（服务器 " + host + "）"));
    EXPECT_GT(client.GetError().size(),
              head.size() + std::string("（服务器 " + host + "）").size());
    EXPECT_EQ(client.GetStatusCode(), 0u);
}

TEST_F(HttpClient, AUrlThatIsNoRequestsUrlSendsNothing) {
    // Junk after the port, a space, port 0, a non-http scheme and a missing host are each rejected
    // with the same error before anything is sent.
    const std::string host = server.host();  // "127.0.0.1:<port>"
    const std::string urls[] = {"http://" + host + "x/api/", "http://" + host + " /api/",
                                "http://127.0.0.1:0/api/", "ftp://" + host + "/api/",
                                "http:///api/"};
    for (const std::string& url : urls) {
        QvHttpClient client;
        client.SetUrl(url);
        client.AddFormParam("method", "search");
        EXPECT_FALSE(client.Request()) << url;
        EXPECT_EQ(client.GetError(), "服务器连接错误！\r\n12005") << url;
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpClient, AConnectionDroppedMidBodyIsAFailureNotAShortAnswer) {
    for (const bool chunked : {false, true}) {
        if (chunked && testsupport::RunningUnderWine())
            GTEST_SKIP() << "Wine's WinINet ends a chunked body cut short as if it were whole";
        server.Reset();
        Misbehaviour rule;
        rule.target = "api";
        // The server closes after 100 bytes of body; with noLength the body is sent chunked
        // instead of with a length. Either way, the client must fail even though status 200
        // arrived, and must drop the partial answer.
        rule.dropAfter = 100;
        rule.noLength = chunked;
        server.Misbehave(rule);
        QvHttpClient client;
        Prepare(client);
        EXPECT_FALSE(client.Request()) << chunked;
        EXPECT_EQ(client.GetStatusCode(), 200u);
        // rfind at position 0 is a starts-with check.
        EXPECT_EQ(client.GetError().rfind("服务器连接错误！\r\n", 0), 0u) << client.GetError();
        EXPECT_EQ(client.GetResponse(), "");
    }
}

TEST_F(HttpClient, AnAnswerWithoutLengthIsReadToItsEnd) {
    Misbehaviour rule;
    rule.target = "api";
    rule.noLength = true;
    // The body arrives in 7-byte chunks without a length, and the client must read until the end.
    rule.chunkBytes = 7;
    server.Misbehave(rule);
    QvHttpClient client;
    Prepare(client);
    ASSERT_TRUE(client.Request()) << client.GetError();
    EXPECT_EQ(client.GetResponse().rfind(R"([{"creoversion_name":"Creo11.0"})", 0), 0u);
}

TEST_F(HttpClient, FiveSecondsWithoutDataEndTheRequest) {
    Misbehaviour rule;
    rule.target = "api";
    // 6.5 s of silence exceeds the 5 s no-data limit, so the client gives up before any status
    // arrives.
    rule.delayMs = 6500;
    server.Misbehave(rule);
    QvHttpClient client;
    Prepare(client);
    EXPECT_FALSE(client.Request());
    EXPECT_EQ(client.GetStatusCode(), 0u);
    // The skip comes after the common checks, so under Wine the failure and status 0 are still
    // verified.
    if (testsupport::RunningUnderWine())
        GTEST_SKIP() << "Wine's WinINet reports a time-out before the answer's headers as 12030 "
                        "(connection aborted), not 12002";
    EXPECT_THAT(client.GetError(), ::testing::StartsWith("服务器连接错误！\r\n12002\r\n"));
}

TEST_F(HttpClient, ATextAnswerLargerThan64MiBIsRefused) {
    Misbehaviour rule;
    rule.target = "api";
    // One byte past the limit: the whole answer is refused, with no partial text.
    rule.fillBytes = static_cast<long long>(QvHttpClient::kMaxTextAnswer) + 1;
    server.Misbehave(rule);
    QvHttpClient client;
    Prepare(client);
    EXPECT_FALSE(client.Request());
    EXPECT_EQ(client.GetResponse(), "");
    EXPECT_FALSE(client.GetError().empty());
}

}  // namespace

namespace {

// Both the group page and the api redirect with 302 to download 13. The GET follows it and stores
// the archive. The POST stops at the 302 and reports it as an error with that number.
TEST_F(HttpClient, AGetFollowsARedirectAndAPostDoesNot) {
    Misbehaviour redirect;
    redirect.status = 302;
    redirect.location = catalog::CatalogApi::DownloadUrl(Address(), 13);
    // The same rule is registered once per target.
    for (const char* target : {"page", "api"}) {
        redirect.target = target;
        server.Misbehave(redirect);
    }

    QvHttpClient get;
    get.SetUrl(catalog::GroupPageUrl(Address(), 1));
    ASSERT_TRUE(get.Request()) << get.GetError();
    EXPECT_EQ(get.GetStatusCode(), 200u);
    ASSERT_EQ(TempFiles().size(), 1u);
    EXPECT_EQ(testsupport::ReadHostFile(TempFiles()[0]),
              testsupport::ReadHostFile(catalogtest::DemoCatalog::ArchivePath(13)));

    QvHttpClient post;
    Prepare(post, "search");
    EXPECT_FALSE(post.Request());
    EXPECT_EQ(post.GetStatusCode(), 302u);
    EXPECT_EQ(post.GetError(), "错误码：302");
}

}  // namespace
