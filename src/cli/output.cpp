#include "cli/output.h"

#include <json/writer.h>

#include "platform/console.h"
#include "support/text_encoding.h"

namespace cli {
namespace {

using platform::console::Stream;

// The system's texts join their lines with CR LF; a console line ends as
// the system's lines do (CR LF on Windows, LF elsewhere).
std::string ConsoleLine(std::string_view gbk) {
    std::string line;
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        if (gbk[i] == '\r' && i + 1 < gbk.size() && gbk[i + 1] == '\n') continue;
        if (gbk[i] == '\n')
            line += platform::console::LineEnd();
        else
            line += gbk[i];
    }
    return line + std::string(platform::console::LineEnd());
}

}  // namespace

Json::Value JsonText(std::string_view gbk) { return Json::Value(support::ToUtf8(gbk)); }

void WriteJson(const Json::Value& document) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    builder["emitUTF8"] = true;
    platform::console::WriteUtf8(Stream::Out, Json::writeString(builder, document) + "\n");
}

void WriteLine(std::string_view gbk) {
    platform::console::WriteText(Stream::Out, ConsoleLine(gbk));
}

void WriteRow(const std::vector<std::string>& cells) {
    std::string line;
    for (const std::string& cell : cells) {
        if (!line.empty() || &cell != &cells.front()) line += '\t';
        line += cell;
    }
    WriteLine(line);
}

void WriteError(std::string_view gbk) {
    platform::console::WriteText(Stream::Error, ConsoleLine(gbk));
}

}  // namespace cli
