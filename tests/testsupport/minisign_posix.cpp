/*
 * Runs the system's minisign program directly, passing the arguments as given.
 */
#include "testsupport/minisign.h"

namespace testsupport {

ProgramResult RunMinisign(const std::vector<std::string>& arguments,
                          const std::filesystem::path& scratch) {
    return RunProgram("/usr/bin/minisign", arguments, scratch);
}

}  // namespace testsupport
