// libFuzzer target: a start directory's config.pro: its options
// (GetConfigProValue) and the registration file list it names
// (FindRegistrationFiles, InspectRegistrationSetup).
//
// Input: fields separated by the byte 1E: an option name, then the bytes of
// config.pro.
//
// Oracles: a model written from the rules on the lines the reader gives:
// - an option's value is that of the first line (comments "!" passed over)
//   whose head, lowered character by character, is the lowered option: the
//   rest after one separator, trimmed, '/' turned into '\'; protkdat falls
//   back to protk.dat beside config.pro; the option's letter case is of no
//   account;
// - the list holds the protkdat values in file order, then protk.dat of the
//   start directory unless a value names it (same text, or equal once '/' is
//   '\' and letters are lowered); its first file is protkdat's value;
// - the setup is ready exactly when that first file exists.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "registration/config_pro.h"
#include "registration/text_file.h"
#include "registration/text_rules.h"
#include "support/ansi_case.h"

namespace {

using Strings = std::vector<std::string>;

// ASCII letters lowered, character by character (a second byte never).
std::string Lowered(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = platform::codepage::GbkCharacterLength(text, i);
        std::string character(text.substr(i, length));
        if (length == 1 && character[0] >= 'A' && character[0] <= 'Z') character[0] += 'a' - 'A';
        out += character;
        i += length;
    }
    return out;
}

bool HeadIs(const std::string& line, std::string_view lowerName) {
    return line.size() >= lowerName.size() &&
           Lowered(line.substr(0, lowerName.size())) == lowerName;
}

std::string After(const std::string& line, std::size_t count) {
    return count >= line.size() ? std::string() : line.substr(count);
}

std::string Backslashed(std::string text) {
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

bool SamePath(const std::string& a, const std::string& b) {
    return a == b || Lowered(Backslashed(a)) == Lowered(Backslashed(b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\x1E');
    const std::string option(split == std::string_view::npos ? "" : input.substr(0, split));
    const std::string_view file = split == std::string_view::npos ? input : input.substr(split + 1);

    fuzz::RemoveHostFile("start");
    fuzz::WriteHostFile("start/config.pro", file);
    const std::string start = fuzz::WindowsPath("start") + "\\";
    const std::string configPro = start + "config.pro";
    const std::string defaultFile = start + "protk.dat";
    const Strings lines = registration::ReadTextLines(configPro);

    // The option asked for, and protkdat.
    for (const std::string& name : {option, std::string("protkdat")}) {
        if (name.empty()) continue;
        const std::string lower = Lowered(name);
        std::string expected;
        for (const std::string& line : lines) {
            if (!line.empty() && line[0] == '!') continue;
            if (!HeadIs(line, lower)) continue;
            expected = After(line, name.size() + 1);
            break;
        }
        expected = Backslashed(registration::TrimBlanks(expected));
        if (expected.empty() && lower == "protkdat") expected = defaultFile;
        FUZZ_CHECK_EQ(registration::GetConfigProValue(configPro, name), expected);
        FUZZ_CHECK_EQ(registration::GetConfigProValue(configPro, support::AnsiUpper(name)),
                      expected);
    }

    Strings expectedFiles;
    bool defaultListed = false;
    for (const std::string& line : lines) {
        if ((!line.empty() && line[0] == '!') || !HeadIs(line, "protkdat")) continue;
        expectedFiles.push_back(registration::TrimBlanks(After(line, 9)));
        defaultListed = defaultListed || SamePath(expectedFiles.back(), defaultFile);
    }
    if (!defaultListed) expectedFiles.push_back(defaultFile);
    Strings files;
    FUZZ_CHECK(registration::FindRegistrationFiles(start, files));
    FUZZ_CHECK_EQ(files, expectedFiles);
    FUZZ_CHECK(platform::files::Exists(defaultFile));

    // The first registration file is the value of the first protkdat line.
    const std::string first = registration::GetConfigProValue(configPro, "protkdat");
    const bool fromConfig = files.size() > 1 || defaultListed;
    if (fromConfig && !files[0].empty()) FUZZ_CHECK_EQ(first, Backslashed(files[0]));
    std::string inspected;
    const auto setup = registration::InspectRegistrationSetup(start, &inspected);
    FUZZ_CHECK_EQ(inspected, first);
    FUZZ_CHECK_EQ(setup == registration::RegistrationSetup::Ready, platform::files::Exists(first));
    FUZZ_CHECK(setup != registration::RegistrationSetup::MissingConfigPro);
    return 0;
}
