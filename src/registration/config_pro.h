#pragma once

#include <string>
#include <string_view>
#include <vector>

// Options of a start directory's config.pro and the list of registration files
// it names.
namespace registration {

// The value of the first line of config.pro whose lowered text begins with the
// lowered option name (comments "!" skipped; a prefix test, so "protkdatx"
// counts), after the name and one separator, trimmed, with '/' turned into
// '\'. For "protkdat" an empty value falls back to protk.dat beside
// config.pro, created empty when missing. Empty when the file does not exist.
std::string GetConfigProValue(std::string_view configPro, std::string_view option);

// Fills `files` with the values of config.pro's protkdat lines in file order
// (as written), followed by the start directory's protk.dat unless a value
// already names it (created empty when missing). False with an empty list when
// the start directory or its config.pro does not exist.
bool FindRegistrationFiles(std::string_view startDirectory, std::vector<std::string>& files);

// What the setup test found in a start directory.
enum class RegistrationSetup { Ready, MissingConfigPro, MissingRegistrationFile };

// The two tests of CheckRegistrationSetup, without a message, for callers that
// tell the user in their own words or not at all. `firstFile` receives the path of the
// first registration file once config.pro exists.
RegistrationSetup InspectRegistrationSetup(std::string_view startDirectory,
                                           std::string* firstFile = nullptr);

// InspectRegistrationSetup and, when it gives Ready, FindRegistrationFiles
// into `files` (empty otherwise), from one reading of config.pro: for callers
// that need both. `startDirectory` ends with its '\'.
RegistrationSetup InspectRegistrationFiles(std::string_view startDirectory,
                                           std::vector<std::string>& files);

// True when `startDirectory` (with its trailing '\') has a config.pro and its
// first registration file exists; otherwise the user is told which is missing.
bool CheckRegistrationSetup(std::string_view startDirectory);

// "起始目录“<startDirectory>”下，\r\n缺少config.pro文件，请检查设置。": what the
// user is told when the start directory has no config.pro.
std::string MissingConfigProMessage(std::string_view startDirectory);

// CheckRegistrationSetup for the start directory of CurrentEnv.
bool CheckRegistrationSetup();

}  // namespace registration
