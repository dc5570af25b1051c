#pragma once

// A seat for qvxctl run as a real process: a module folder of the test's own
// holding a copy of qvxctl, the archiver as WinRAR.exe, config\env.json with
// a valid Creo environment and config\qvx.ini naming the demo catalogue as
// the proxy (so the program, built for another catalogue host, reaches it).
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <atomic>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/demo_catalog.h"
#include "env/env_entry.h"
#include "env/env_store.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/module.h"
#include "registration/registration_file.h"
#include "testsupport/program_run.h"
#include "testsupport/temp_dir.h"

namespace clitest {

namespace fs = std::filesystem;
using testsupport::ReadHostFile;
using testsupport::WriteHostFile;

using testsupport::GbkFromUtf8;
using testsupport::U8;
using testsupport::Utf8FromGbk;

// Text as qvxctl writes it to a file or a pipe, from UTF-8 or GBK: UTF-8 on
// Linux, the console's code page on Windows (936 in the tests' Wine prefix),
// where lines end CR LF. JSON documents are UTF-8 everywhere.
inline std::string ConsoleFromGbk(const std::string& gbk) {
#ifdef _WIN32
    std::string text;
    for (char c : gbk) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return text;
#else
    return Utf8FromGbk(gbk);
#endif
}
inline std::string Console(const char8_t* text) { return ConsoleFromGbk(GbkFromUtf8(U8(text))); }

inline Json::Value ParseJson(const std::string& text) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream stream(text);
    EXPECT_TRUE(Json::parseFromStream(builder, stream, &root, &errors)) << errors << "\n" << text;
    return root;
}

class Seat : public ::testing::Test {
  protected:
    Seat() {
        for (const char* folder : {"module/config", "module/temp", "creo/M060", "Work", "Plugin"})
            fs::create_directories(dir / folder);
        WriteHostFile(dir / "creo/parametric.exe", "");
        WriteHostFile(dir / "creo/creo.ico", "");
        fs::copy_file(QVX_QVXCTL_PATH, Program());
        fs::copy_file(QVX_ARCHIVER_PATH, dir / "module/WinRAR.exe");
        WriteHostFile(dir / "module/config/qvx.ini", "[PROXY]\r\nADDR=127.0.0.1\r\nPORT=" +
                                                         std::to_string(server.port()) + "\r\n");
        WriteHostFile(dir / "Work/config.pro", "protkdat " + StartDirectory() + "qvxreg.dat\r\n");
        WriteHostFile(dir / "Work/qvxreg.dat", "");
        platform::SetExecutableFolderForTesting(testsupport::Utf8(dir / "module"));
        SaveEnvironments({Environment("测试", true)});
    }
    ~Seat() override { platform::SetExecutableFolderForTesting(""); }

    fs::path Program() const {
#ifdef _WIN32
        return dir / "module/qvxctl.exe";
#else
        return dir / "module/qvxctl";
#endif
    }

    std::string WindowsFolder(const char* relative) const {
        return platform::files::ToWindowsPath(testsupport::Utf8(dir / relative)) + "\\";
    }
    std::string StartDirectory() const { return WindowsFolder("Work"); }

    // A valid environment on the seat's folders (name GBK).
    env::EnvEntry Environment(const std::string& name, bool current) const {
        env::EnvEntry entry;
        entry.name = name;
        entry.vb = "Creo7.0";
        entry.vs = "M060";
        entry.bit = 64;
        entry.epath = WindowsFolder("creo") + "parametric.exe";
        entry.mpath = WindowsFolder("creo/M060");
        entry.spath = StartDirectory();
        entry.ppath = WindowsFolder("Plugin");
        entry.ipath = WindowsFolder("creo") + "creo.ico";
        entry.iscurr = current ? 1 : 0;
        return entry;
    }

    void SaveEnvironments(const std::vector<env::EnvEntry>& entries) const {
        ASSERT_TRUE(env::EnvStore::Save(entries));
    }

    // Runs qvxctl with `arguments` (UTF-8); runs may overlap.
    testsupport::ProgramResult Run(const std::vector<std::string>& arguments) const {
        const fs::path folder = scratch / std::to_string(runs_++);
        fs::create_directories(folder);
        return testsupport::RunProgram(Program(), arguments, folder);
    }

    // Runs qvxctl with --json added; the document it printed.
    Json::Value RunJson(std::vector<std::string> arguments, int expectedExit = 0) const {
        arguments.push_back("--json");
        const testsupport::ProgramResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, expectedExit) << result.err;
        return ParseJson(result.out);
    }

    // The block an install of the demo plug-in's version leaves (GBK).
    std::string InstalledBlock(int pluginId, const std::string& versionNo) const {
        const catalogdemo::Group* group = nullptr;
        const catalogdemo::Plugin* plugin = catalogdemo::FindPlugin(pluginId, &group);
        const catalogdemo::Instance* instance =
            catalogdemo::FindInstance(pluginId, versionNo, "Creo7.0", 64);
        const std::string folder =
            WindowsFolder("Plugin") + group->name + "\\" + plugin->name + "\\";
        return registration::RegistrationFile::BuildInstallBlock(GbkFromUtf8(instance->protk),
                                                                 folder, instance->id) +
               "\r\n";
    }

    void WriteQvxreg(const std::string& gbk) const { WriteHostFile(dir / "Work/qvxreg.dat", gbk); }
    std::string Qvxreg() const { return ReadHostFile(dir / "Work/qvxreg.dat"); }

    testsupport::TempDir dir;
    testsupport::TempDir scratch;
    mutable std::atomic<int> runs_{0};
    catalogtest::DemoCatalog server;
};

}  // namespace clitest
