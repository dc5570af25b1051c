#pragma once

#include <cstdint>
#include <string>

namespace env {

// One Creo environment: an installation or a configuration of one. Texts are GBK.
struct EnvEntry {
    std::string name;    // instance name, the tab text of the environment window
    std::string vb;      // major version: "ProE" or "Creo" and its number, "Creo2.0"
    std::string vs;      // minor version as typed, "M110"; never checked
    int32_t bit = 64;    // 32 or 64
    std::string epath;   // the Creo program file (parametric.exe)
    std::string mpath;   // the Mxxx version folder, with a trailing backslash
    std::string spath;   // Creo's start directory (config.pro, registration files)
    std::string ppath;   // the folder plug-ins are unpacked into
    int32_t iscurr = 0;  // 1 for the current environment, else 0
    std::string ipath;   // Creo's icon file
    std::string sys;     // never set by the tool; kept as the file had it

    bool operator==(const EnvEntry&) const = default;
};

}  // namespace env
