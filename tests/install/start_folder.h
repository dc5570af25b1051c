#pragma once

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "testsupport/temp_dir.h"

namespace installtest {

// A Creo start directory of the test's own: config.pro names qvxreg.dat, both
// exist, and plug-ins are registered by appending their blocks.
class StartFolder {
  public:
    StartFolder() {
        testsupport::WriteHostFile(dir_ / "config.pro", "protkdat " + spath + "qvxreg.dat");
        testsupport::WriteHostFile(dir_ / "qvxreg.dat", "");
    }

    // Adds a block named `pluginName` to qvxreg.dat.
    void Register(const std::string& pluginName) const {
        const std::filesystem::path file = dir_ / "qvxreg.dat";
        std::string text = testsupport::ReadHostFile(file);
        if (!text.empty()) text += "\r\n";
        testsupport::WriteHostFile(file, text + "name " + pluginName + "\r\nSTARTUP dll\r\nend");
    }

  private:
    testsupport::TempDir dir_;

  public:
    // The start directory as the program writes it, with its final backslash.
    const std::string spath = platform::files::ToWindowsPath(testsupport::Utf8(dir_.path())) + "\\";
};

}  // namespace installtest
