#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "env/env_entry.h"
#include "platform/processor.h"

// The environment window's form as text, and how a new environment is read
// from it.
namespace env {

// What the form's fields show. `vb` is the major-version box's text, or the
// chosen item's text when the box's own text is empty.
struct EnvForm {
    std::string name;
    std::string vb;
    std::string vs;
    int32_t bit = 64;
    std::string epath;
    std::string mpath;
    std::string spath;
    std::string ipath;
    std::string ppath;
};

// "环境" and the tab's number, counted from 1: the name of a new environment.
std::string NewEnvironmentName(size_t tabIndex);

// 64 on a machine whose processor is AMD64 or IA64, else 32.
int32_t DefaultBitness(platform::ProcessorArchitecture architecture);

// The form of a new environment on tab `tabIndex`: its new name, the
// machine's bitness, every other field empty.
EnvForm FreshForm(size_t tabIndex, platform::ProcessorArchitecture architecture);

// A folder field as the form puts it back: every '/' made '\', and a '\'
// appended unless the last character is a separator. Empty stays empty.
std::string NormalizeFolderField(std::string_view text);

// The major version as the form reads it: blanks removed, lower-cased, and a
// leading "proe" / "creo" spelled "ProE" / "Creo" ("creo 10.0" gives
// "Creo10.0").
std::string NormalizeMajorVersion(std::string_view text);

// The minor version as the form reads it: blanks removed, upper-cased
// ("m 110" gives "M110").
std::string NormalizeMinorVersion(std::string_view text);

// A new environment from the form: the name as typed, versions normalised,
// paths with '/' made '\' (folders also ending with '\'). Not current, and
// `sys` empty.
EnvEntry ReadForm(const EnvForm& form);

}  // namespace env
