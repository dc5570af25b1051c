// The catalogue side of the manager's rows: GetInstanceByID for every entry
// with an instance id, several at a time, against the demo catalogue.
#include "manager/latest_records.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "catalog/catalog_api.h"
#include "catalog/catalog_test_env.h"
#include "testsupport/free_port.h"

namespace {

using registration::RegistrationEntry;

// The fixture relies on CatalogTest for server and messages. Its environment is 64-bit "Creo7.0",
// the same values that Entry passes to FindInstance, so each request asks for an instance the demo
// catalogue holds.
class LatestRecords : public CatalogTest {
  protected:
    LatestRecords() {
        environment.bit = 64;
        environment.vb = "Creo7.0";
    }

    // The name and instance id come from the demo catalogue for that plugin and version. Startup
    // is passed through unchanged, so callers can pass "DLL", "java" or "spawn".
    static RegistrationEntry Entry(int pluginId, const char* versionNo, const char* startup) {
        RegistrationEntry entry;
        entry.name = catalogdemo::FindPlugin(pluginId)->name;
        entry.startup = startup;
        entry.instance_id = catalogdemo::FindInstance(pluginId, versionNo, "Creo7.0", 64)->id;
        return entry;
    }

    // This entry has no instance id, so FetchLatestRecords sends no request for it and gives it a
    // default record.
    static RegistrationEntry HandRegistered() {
        RegistrationEntry entry;
        entry.name = "manual";
        entry.startup = "dll";
        return entry;
    }

    // The requests' targets, headers and bodies, sorted: the order of arrival
    // is free. The server's notes of the connection are left out.
    std::vector<std::string> WireTexts() const {
        std::vector<std::string> texts;
        for (const catalogtest::RecordedRequest& request : server.Requests()) {
            std::string headers;
            for (const auto& [name, value] : request.headers)
                if (name.find("_ADDR") == std::string::npos &&
                    name.find("_PORT") == std::string::npos)
                    headers += name + ": " + value + "\n";
            // Each text is the method, the target, the headers that were kept and the body, so two
            // recordings match only when every request is identical apart from the connection
            // notes.
            texts.push_back(request.method + " " + request.target + "\n" + headers + request.body);
        }
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    env::EnvEntry environment;
};

// Records line up with entries by index. Hand-registered rows get plugin_id 0 and an empty
// version, and there is one request for each of the four instance ids. Entry 101, registered at
// 1.0.0, comes back as 1.2.0, which shows that the record holds the catalogue's latest version.
TEST_F(LatestRecords, RecordsInRowOrderAndNoRequestWithoutInstanceId) {
    const std::vector<RegistrationEntry> entries = {
        Entry(101, "1.0.0", "dll"), HandRegistered(), Entry(301, "0.9.0", "dll"),
        Entry(102, "2.3.1", "DLL"), HandRegistered(), Entry(103, "1.0.5", "java")};

    const manager::LatestRecords latest =
        manager::FetchLatestRecords(catalog::Catalogue(), entries, environment);

    ASSERT_EQ(latest.records.size(), entries.size());
    const std::vector<int> pluginIds = {101, 0, 301, 102, 0, 103};
    const std::vector<std::string> versions = {"1.2.0", "", "1.1.0", "2.3.1", "", "1.0.5"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(latest.records[i].plugin_id, pluginIds[i]) << i;
        EXPECT_EQ(latest.records[i].version_no, versions[i]) << i;
    }
    EXPECT_TRUE(latest.failures.empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(server.Requests().size(), 4u);
}

// Each entry is first asked about alone through GetInstanceByID and recorded. The batch then has
// to send exactly the same set of requests.
TEST_F(LatestRecords, EachRequestIsTheOneSentAlone) {
    std::vector<RegistrationEntry> entries;
    for (int pluginId : {101, 102, 301, 302, 201, 202, 203})
        entries.push_back(Entry(pluginId, catalogdemo::FindPlugin(pluginId)->versions[0].no.c_str(),
                                pluginId == 203 ? "spawn" : "dll"));
    catalog::PluginRecord record;
    for (const RegistrationEntry& entry : entries)
        catalog::CatalogApi::GetInstanceByID(catalog::Catalogue(), entry.instance_id, entry.startup,
                                             environment.bit, environment.vb, record);
    const std::vector<std::string> alone = WireTexts();
    // Without clearing, the second recording would also hold the single requests.
    server.ClearRequests();

    manager::FetchLatestRecords(catalog::Catalogue(), entries, environment);

    EXPECT_EQ(WireTexts(), alone);
}

// Every GetInstanceByID call gets a 500 response. The six identical entries still cause six
// requests, so duplicates are not merged. Yet only one failure text comes back, and every record
// stays default, including the hand-registered row at index 2.
TEST_F(LatestRecords, AFailureIsToldOnceForAllRows) {
    catalogtest::Misbehaviour failing;
    failing.target = "GetInstanceByID";
    failing.status = 500;
    server.Misbehave(failing);
    std::vector<RegistrationEntry> entries(6, Entry(101, "1.0.0", "dll"));
    entries.insert(entries.begin() + 2, HandRegistered());

    const manager::LatestRecords latest =
        manager::FetchLatestRecords(catalog::Catalogue(), entries, environment);

    ASSERT_EQ(latest.failures.size(), 1u);
    EXPECT_EQ(latest.failures.front().rfind("error 500 : ", 0), 0u) << latest.failures.front();
    EXPECT_TRUE(messages.empty()) << "nothing is shown by the requests themselves";
    EXPECT_EQ(latest.records, catalog::PluginRecordList(entries.size()));
    EXPECT_EQ(server.Requests().size(), 6u);
}

TEST_F(LatestRecords, AnUnreachableCatalogueIsToldOnce) {
    // A free loopback port is used so that no server answers; all 30 requests fail, and that is
    // reported once.
    catalog::SetCatalogHostForTesting("127.0.0.1:" +
                                      std::to_string(testsupport::FreeLoopbackPort()));
    const std::vector<RegistrationEntry> entries(30, Entry(101, "1.0.0", "dll"));

    const manager::LatestRecords latest =
        manager::FetchLatestRecords(catalog::Catalogue(), entries, environment);

    ASSERT_EQ(latest.failures.size(), 1u);
    EXPECT_EQ(latest.failures.front().rfind("error ", 0), 0u) << latest.failures.front();
    EXPECT_TRUE(messages.empty());
}

// The 404 misbehaviour is set with times 1, and the 503 one is copied from it with times 0. The
// two kinds of failure are compared by their first ten characters after sorting, because the order
// of arrival is not fixed.
TEST_F(LatestRecords, DifferentFailuresAreEachToldOnce) {
    catalogtest::Misbehaviour notFound;
    notFound.target = "GetInstanceByID";
    notFound.status = 404;
    notFound.times = 1;
    server.Misbehave(notFound);
    catalogtest::Misbehaviour broken = notFound;
    broken.status = 503;
    broken.times = 0;
    server.Misbehave(broken);
    const std::vector<RegistrationEntry> entries(5, Entry(101, "1.0.0", "dll"));

    const manager::LatestRecords latest =
        manager::FetchLatestRecords(catalog::Catalogue(), entries, environment);

    ASSERT_EQ(latest.failures.size(), 2u);
    std::vector<std::string> kinds;
    for (const std::string& failure : latest.failures) kinds.push_back(failure.substr(0, 10));
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::string>{"error 404 ", "error 503 "}));
}

// With no instance ids there are only default records and no traffic, and an empty list gives no
// records at all.
TEST_F(LatestRecords, NothingToAskSendsNothing) {
    const manager::LatestRecords latest = manager::FetchLatestRecords(
        catalog::Catalogue(), {HandRegistered(), HandRegistered()}, environment);
    EXPECT_EQ(latest.records, catalog::PluginRecordList(2));
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(manager::FetchLatestRecords(catalog::Catalogue(), {}, environment).records.empty());
}

}  // namespace
