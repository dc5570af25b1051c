#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// What a program run by RunProgram left: its exit code and the bytes of its
// standard output and standard error.
struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `program` with `arguments` (UTF-8) and waits for it, its standard
// output and error caught in files of `scratch` (a folder of the test's own);
// its standard input is empty. Throws std::runtime_error when it cannot start.
ProgramResult RunProgram(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments,
                         const std::filesystem::path& scratch);

}  // namespace testsupport
