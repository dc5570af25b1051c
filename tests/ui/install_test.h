#pragma once

#include <json/value.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalog/plugin_record.h"
#include "window_test.h"

// WindowTest with what an install needs: the archiver staged as `WinRAR.exe`
// in the module folder, a plug-in folder, and a start directory whose
// config.pro names the tool's own qvxreg.dat.
class InstallTest : public WindowTest {
  protected:
    InstallTest() {
        std::filesystem::copy_file(
            std::filesystem::path(QVX_BINARY_DIR) / "tools/archiver/WinRAR.exe",
            dir / "module/WinRAR.exe");
        std::filesystem::create_directories(dir / "Plugin");
        env::CurrentEnv.ppath = platform::files::ToWindowsPath((dir / "Plugin").string()) + "\\";
        testsupport::WriteHostFile(dir / "Work/config.pro",
                                   "protkdat " + StartDirectory() + "qvxreg.dat\r\n");
        testsupport::WriteHostFile(dir / "Work/qvxreg.dat", "");
    }

    // The current environment as a hand-edited config\env.json holds it, its
    // folders without their final backslash ("spath" : "D:\\Work"), loaded as
    // the start-up loads it.
    void LoadEnvironmentWithoutFinalBackslashes() {
        env::CurrentEnv.spath = platform::files::ToWindowsPath((dir / "Work").string());
        env::CurrentEnv.ppath = platform::files::ToWindowsPath((dir / "Plugin").string());
        ReloadCurrentEnvironmentFromFile();
    }

    // The demo catalogue's record of a plug-in's current version for the
    // test's environment, as the catalogue sends it.
    static catalog::PluginRecord SampleRecord(int pluginId) {
        const catalogdemo::Group* group = nullptr;
        const catalogdemo::Plugin* plugin = catalogdemo::FindPlugin(pluginId, &group);
        const catalogdemo::Version& version = plugin->versions.back();
        const catalogdemo::Instance* instance =
            catalogdemo::FindInstance(pluginId, version.no, "Creo7.0", 64);
        Json::Value object(Json::objectValue);
        for (const auto& [key, text] : catalogdemo::MakeRecord(*group, *plugin, version, *instance))
            object[key] = text;
        return catalog::PluginRecord::FromJson(object);
    }

    // The folder the plug-in lands in (host path).
    std::filesystem::path PluginFolder(const std::string& group, const std::string& plugin) const {
        return dir / "Plugin" / group / plugin;
    }

    std::string RegistrationText() const {
        return testsupport::ReadHostFile(dir / "Work/qvxreg.dat");
    }

    std::vector<std::filesystem::path> TempFiles() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "module/temp"))
            files.push_back(entry.path());
        return files;
    }

    // The next download stalls for a while after its first bytes, so that
    // the install dialog can be seen (and cancelled) during the download.
    void StallNextDownload(int pauseMs = 3000) {
        catalogtest::Misbehaviour rule;
        rule.target = "download";
        rule.pauseAfter = 512;
        rule.pauseMs = pauseMs;
        rule.times = 1;
        server.Misbehave(rule);
    }
};
