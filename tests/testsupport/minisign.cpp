/*
 * Drives the minisign program to make a key pair without a password and to sign files. Any nonzero
 * exit becomes an exception carrying minisign's error output. The public key is read back from the
 * second line of the .pub file.
 */
#include "testsupport/minisign.h"

#include <stdexcept>

#include "testsupport/temp_dir.h"

namespace testsupport {
namespace {

// The second line of a .pub file: the key itself.
std::string KeyLine(const std::string& file) {
    // With no newline, find gives npos and npos + 1 wraps to 0, so MakeMinisignKeys checks for a
    // newline before calling this.
    const std::size_t start = file.find('\n') + 1;
    const std::size_t end = file.find_first_of("\r\n", start);
    // When no line end follows the key, end is npos and substr takes the rest of the file.
    return file.substr(start, end - start);
}

void Check(const ProgramResult& result, const char* what) {
    if (result.exitCode != 0)
        throw std::runtime_error(std::string("minisign ") + what + " failed: " + result.err);
}

}  // namespace

std::string MakeMinisignKeys(const std::filesystem::path& folder, std::string_view name) {
    const std::filesystem::path publicKey = folder / (std::string(name) + ".pub");
    const std::filesystem::path secretKey = folder / (std::string(name) + ".key");
    const ProgramResult made =
        RunMinisign({"-G", "-W", "-f", "-p", Utf8(publicKey), "-s", Utf8(secretKey)}, folder);
    Check(made, "-G");
    const std::string file = ReadHostFile(publicKey);
    if (file.find('\n') == std::string::npos)
        throw std::runtime_error("minisign -G wrote no key " + Utf8(publicKey) + ": " + made.out);
    return KeyLine(file);
}

void MinisignSign(const std::filesystem::path& key, const std::filesystem::path& file, bool legacy,
                  const std::string& trustedComment) {
    std::vector<std::string> arguments = {"-S", "-s", Utf8(key), "-m", Utf8(file)};
    // -l asks for the legacy signature form instead of the prehashed one.
    if (legacy) arguments.push_back("-l");
    if (!trustedComment.empty()) {
        arguments.push_back("-t");
        arguments.push_back(trustedComment);
    }
    // minisign runs in the signed file's own folder, which also receives what it printed.
    Check(RunMinisign(arguments, file.parent_path()), "-S");
}

}  // namespace testsupport
