#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_host.h"
#include "catalog/demo_catalog.h"
#include "env/current_env.h"
#include "env/env_store.h"
#include "platform/files.h"
#include "platform/module.h"
#include "testsupport/temp_dir.h"
#include "ui/framework/application.h"
#include "ui/framework/robot/robot.h"
#include "ui/search.h"
#include "ui/search_results.h"
#include "ui/templates/resource_ids.h"

// UTF-8 text for answers the demo catalogue is told to give.

// A module folder of the test's own, a Creo start directory, the current
// environment pointing at it, the demo catalogue as the catalogue host, and
// the robot watching the windows.
class WindowTest : public ::testing::Test {
  protected:
    WindowTest() {
        ui::framework::Initialize();
        std::filesystem::create_directories(dir / "module/config");
        std::filesystem::create_directories(dir / "module/temp");
        std::filesystem::create_directories(dir / "Work");
        platform::SetExecutableFolderForTesting((dir / "module").string());
        catalog::SetCatalogHostForTesting(server.host());
        env::CurrentEnv = env::EnvEntry{};
        env::CurrentEnv.name = "测试";
        env::CurrentEnv.vb = "Creo7.0";
        env::CurrentEnv.bit = 64;
        env::CurrentEnv.spath = StartDirectory();
        ui::SearchResults.clear();
    }
    ~WindowTest() override {
        catalog::SetCatalogHostForTesting("");
        platform::SetExecutableFolderForTesting("");
        ui::framework::TakeQuitRequest();
    }

    // The start directory, as the program writes it: "Z:\...\Work\".
    std::string StartDirectory() const {
        return platform::files::ToWindowsPath((dir / "Work").string()) + "\\";
    }

    // Runs the search window with `step` as the user.
    void RunSearchWindow(ui::framework::Robot::Step step) {
        robot.OnDialog(ui::IDD_SEARCH, std::move(step));
        ui::search window;
        window.DoModal();
        EXPECT_EQ(robot.Problems(), std::vector<std::string>{});
    }

    // The current environment written to config\env.json as it stands and
    // loaded again as the start-up loads it.
    void ReloadCurrentEnvironmentFromFile() {
        env::CurrentEnv.iscurr = 1;
        ASSERT_TRUE(env::EnvStore::Save({env::CurrentEnv}));
        env::CurrentEnv = env::LoadCurrentEnvironment();
    }

    // Registers `names` in the start directory's protk.dat, with a config.pro
    // that names no other file.
    void Register(const std::vector<std::string>& names) {
        testsupport::WriteHostFile(dir / "Work/config.pro", "display_loop_refresh yes\r\n");
        std::string blocks;
        for (const std::string& name : names)
            blocks += "NAME " + name + "\r\nSTARTUP dll\r\nEXEC_FILE x64\\" + name +
                      ".dll\r\nTEXT_DIR text\r\nEND\r\n";
        testsupport::WriteHostFile(dir / "Work/protk.dat", blocks);
    }

    // The catalogue's next answer to `method`.
    void Answer(const std::string& method, const std::string& utf8Body) {
        catalogtest::Misbehaviour rule;
        rule.target = method;
        rule.body = utf8Body;
        rule.times = 1;
        server.Misbehave(rule);
    }
    void FailNext(const std::string& method, int status) {
        catalogtest::Misbehaviour rule;
        rule.target = method;
        rule.status = status;
        rule.times = 1;
        server.Misbehave(rule);
    }

    // The form fields of every request of `method` the catalogue received.
    std::vector<catalogtest::Fields> RequestsOf(const std::string& method) const {
        std::vector<catalogtest::Fields> result;
        for (const catalogtest::RecordedRequest& request : server.Requests()) {
            const catalogtest::Fields form = request.FormFields();
            if (catalogtest::FieldValue(form, "method") == method) result.push_back(form);
        }
        return result;
    }

    testsupport::TempDir dir;
    catalogtest::DemoCatalog server;
    ui::framework::Robot robot;
};
