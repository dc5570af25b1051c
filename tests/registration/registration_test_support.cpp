/*
 * Helpers for the registration tests: encoders that turn GBK or UTF-8 text into file bytes with a
 * byte order mark, and the RegistrationFolder methods that map names in the temporary folder to
 * Windows paths and to raw reads and writes of host files.
 */
#include "registration_test_support.h"

#include <filesystem>

#include "platform/codepage.h"
#include "platform/files.h"

namespace registration::testing {

namespace {

// UTF-8 gets EF BB BF in front. UTF-16 gets FE FF or FF FE, then every code unit as two bytes in
// that order; for example, unit 0x4E2D becomes 4E 2D in big endian and 2D 4E in little endian.
std::string EncodeWide(std::u16string_view wide, FileEncoding encoding) {
    using namespace platform::codepage;
    if (encoding == FileEncoding::Utf8) return "\xEF\xBB\xBF" + FromWide(CodePage::Utf8, wide);
    const bool big = encoding == FileEncoding::Utf16BE;
    std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : wide) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += big ? high : low;
        bytes += big ? low : high;
    }
    return bytes;
}

}  // namespace

std::string EncodeText(std::string_view gbk, FileEncoding encoding) {
    using namespace platform::codepage;
    // Any other encoding, such as Ansi, returns the GBK bytes unchanged, without a mark.
    if (encoding != FileEncoding::Utf8 && encoding != FileEncoding::Utf16LE &&
        encoding != FileEncoding::Utf16BE) {
        return std::string(gbk);
    }
    return EncodeWide(ToWide(CodePage::Gbk, gbk), encoding);
}

std::string EncodeUtf8Text(std::string_view utf8, FileEncoding encoding) {
    using namespace platform::codepage;
    return EncodeWide(ToWide(CodePage::Utf8, utf8), encoding);
}

std::string RegistrationFolder::Win(std::string_view relative) const {
    std::string path = platform::files::ToWindowsPath(testsupport::Utf8(dir.path()));
    // An empty name gives the folder itself, with no trailing backslash.
    if (!relative.empty()) path += "\\" + std::string(relative);
    return path;
}

void RegistrationFolder::Write(std::string_view relative, std::string_view bytes) const {
    testsupport::WriteHostFile(dir / relative, bytes);
}

void RegistrationFolder::WriteEncoded(std::string_view relative, std::string_view gbk,
                                      FileEncoding encoding) const {
    Write(relative, EncodeText(gbk, encoding));
}

std::string RegistrationFolder::Read(std::string_view relative) const {
    return testsupport::ReadHostFile(dir / relative);
}

bool RegistrationFolder::HostExists(std::string_view relative) const {
    return std::filesystem::exists(dir / relative);
}

}  // namespace registration::testing
