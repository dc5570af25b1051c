#pragma once

#include <string>
#include <string_view>

namespace app {

// The tool's own registration file of a start directory: the directory with
// '/' turned into '\' and a trailing '\', then "qvxreg.dat".
std::string OwnRegistrationFilePath(std::string_view startDirectory);

// Makes sure Creo will load the tool's own registration file: unless a
// registration file of config.pro already names it (any case, blanks or tabs
// around), config.pro is rewritten with a comment line and a "protkdat" line
// for it appended, and an empty qvxreg.dat is created when there is none (an
// existing one is left as it is). A file that cannot be written is reported
// to the user.
void BootstrapRegistration(std::string_view startDirectory);

// BootstrapRegistration for the start directory of CurrentEnv.
void BootstrapRegistration();

}  // namespace app
