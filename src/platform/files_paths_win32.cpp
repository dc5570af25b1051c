// Paths of the files stand-in on Windows: native paths, nothing to map.
#include "platform/codepage.h"
#include "platform/files.h"

namespace platform::files {

void MapDrive(char, std::string) {}
void UnmapDrive(char) {}

std::string ToHostPath(std::string_view windowsPath) {
    using codepage::CodePage;
    return codepage::FromWide(CodePage::Utf8, codepage::ToWide(CodePage::Gbk, windowsPath));
}

std::string ToWindowsPath(std::string_view hostPath) {
    using codepage::CodePage;
    std::string windows =
        codepage::FromWide(CodePage::Gbk, codepage::ToWide(CodePage::Utf8, hostPath));
    for (char& c : windows) {
        if (c == '/') c = '\\';
    }
    return windows;
}

}  // namespace platform::files
