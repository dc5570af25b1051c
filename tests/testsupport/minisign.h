#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "testsupport/program_run.h"

// The real minisign program (Debian's /usr/bin/minisign), run by the tests to
// make keys and signatures; under Wine the Linux program itself is started.
namespace testsupport {

// Runs minisign with `arguments`; those that are paths are the test's own
// files (UTF-8, as the program running the test names them). `scratch`
// holds what it printed.
ProgramResult RunMinisign(const std::vector<std::string>& arguments,
                          const std::filesystem::path& scratch);

// A key pair without password made in `folder` as NAME.pub and NAME.key;
// gives the one-line public key.
std::string MakeMinisignKeys(const std::filesystem::path& folder, std::string_view name);

// Signs `file` with the secret key `key` into FILE.minisig, in the prehashed
// form or the legacy one; the trusted comment minisign's own when empty.
void MinisignSign(const std::filesystem::path& key, const std::filesystem::path& file,
                  bool legacy = false, const std::string& trustedComment = {});

}  // namespace testsupport
