#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_host.h"
#include "catalog/demo_catalog.h"
#include "platform/codepage.h"
#include "platform/module.h"
#include "testsupport/message_recorder.h"
#include "testsupport/temp_dir.h"

// A module folder of the test's own (with `config\` and `temp\`), the demo
// catalogue as the catalogue host, and a recorder for the message boxes.
class CatalogTest : public ::testing::Test {
  protected:
    CatalogTest() {
        std::filesystem::create_directories(moduleDir / "config");
        std::filesystem::create_directories(moduleDir / "temp");
        platform::SetExecutableFolderForTesting(testsupport::Utf8(moduleDir.path()));
        catalog::SetCatalogHostForTesting(server.host());
    }

    ~CatalogTest() override {
        catalog::SetCatalogHostForTesting("");
        platform::SetExecutableFolderForTesting("");
    }

    // The demo catalogue's address, as the tool takes it.
    catalog::CatalogAddress Address() const { return *catalog::ParseCatalogHost(server.host()); }

    void WriteIni(std::string_view text) {
        testsupport::WriteHostFile(moduleDir / "config/qvx.ini", text);
    }

    std::vector<std::filesystem::path> TempFiles() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(moduleDir / "temp"))
            files.push_back(entry.path());
        return files;
    }

    // The only request the server received.
    catalogtest::RecordedRequest OnlyRequest() const {
        auto requests = server.Requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? catalogtest::RecordedRequest{} : requests.front();
    }

    testsupport::TempDir moduleDir;
    catalogtest::DemoCatalog server;
    testsupport::MessageRecorder recorder;
    std::vector<std::string>& messages = recorder.texts;
};
