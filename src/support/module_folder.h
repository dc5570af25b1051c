#pragma once

#include <string>

namespace support {

// The Windows form (GBK) of the folder that holds the running program's
// executable, with a trailing backslash: "Z:\opt\qvx\". The tool keeps its
// `config\` and `temp\` folders and the archiver there. Empty when the
// system does not say where the executable is.
std::string GetModuleFolder();

}  // namespace support
