/*
 * Writes to stdout or stderr on POSIX. GBK text is recoded to UTF-8 through UTF-16, and each write
 * is flushed at once. Arguments are converted the other way, from UTF-8 to GBK.
 */
#include <unistd.h>

#include <cstdio>

#include "platform/codepage.h"
#include "platform/console.h"

namespace platform::console {
namespace {

std::FILE* File(Stream stream) { return stream == Stream::Out ? stdout : stderr; }

}  // namespace

void WriteText(Stream stream, std::string_view gbk) {
    using codepage::CodePage;
    WriteBytes(stream, codepage::FromWide(CodePage::Utf8, codepage::ToWide(CodePage::Gbk, gbk)));
}

void WriteBytes(Stream stream, std::string_view bytes) {
    std::FILE* file = File(stream);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Flushing every write keeps output from the two streams in the order it was written when both
    // share a terminal.
    std::fflush(file);
}

void WriteUtf8(Stream stream, std::string_view utf8) { WriteBytes(stream, utf8); }

std::string_view LineEnd() { return "\n"; }

bool IsTerminal(Stream stream) { return isatty(fileno(File(stream))) != 0; }

std::vector<std::string> Arguments(int argc, char** argv) {
    using codepage::CodePage;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(
            codepage::FromWide(CodePage::Gbk, codepage::ToWide(CodePage::Utf8, argv[i])));
    return arguments;
}

}  // namespace platform::console
