#include "cli/output.h"

#include <json/writer.h>

#include <mutex>

#include "install/seat_log.h"
#include "platform/console.h"
#include "platform/files.h"
#include "support/failure_text.h"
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

// The file of --log; written from whichever thread writes a line.
std::mutex copyMutex;
std::string copyPath;

// Adds the lines of `utf8` to the --log file, each after the time now.
void CopyLines(std::string_view utf8) {
    std::lock_guard lock(copyMutex);
    if (copyPath.empty()) return;
    const std::string stamp = install::TimeStampNow();
    std::string bytes;
    while (!utf8.empty()) {
        std::size_t end = utf8.find('\n');
        std::string_view line = utf8.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        bytes += stamp + " " + std::string(line) + "\r\n";
        utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
    }
    platform::files::AppendToFile(copyPath, bytes);
}

}  // namespace

bool CopyOutputTo(std::string_view path) {
    const platform::files::Status opened = platform::files::AppendToFile(path, "");
    if (!opened) {
        WriteError(support::WithCause("无法写入记录文件“" + std::string(path) + "”。", opened));
        return false;
    }
    std::lock_guard lock(copyMutex);
    copyPath = path;
    return true;
}

Json::Value JsonText(std::string_view gbk) { return Json::Value(support::ToUtf8(gbk)); }

void WriteJson(const Json::Value& document) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    builder["emitUTF8"] = true;
    const std::string text = Json::writeString(builder, document) + "\n";
    platform::console::WriteUtf8(Stream::Out, text);
    CopyLines(text);
}

void WriteLine(std::string_view gbk) {
    platform::console::WriteText(Stream::Out, ConsoleLine(gbk));
    CopyLines(support::ToUtf8(gbk));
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
    CopyLines(support::ToUtf8(gbk));
}

}  // namespace cli
