#include "registration/text_file.h"

#include "platform/files.h"
#include "registration/stdio_file_ex.h"

namespace registration {

std::vector<std::string> ReadTextLines(std::string_view path) {
    return ReadWholeTextLines(path).value_or(std::vector<std::string>());
}

std::optional<std::vector<std::string>> ReadWholeTextLines(std::string_view path) {
    CStdioFileEx file;
    if (!file.Open(path)) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (file.ReadString(line)) lines.push_back(line);
    if (file.ReadFailed()) return std::nullopt;
    return lines;
}

void AppendLine(std::string& text, std::string_view line) {
    if (!text.empty()) text += "\r\n";
    text += line;
}

bool RewriteTextFile(std::string_view path, std::string_view text) {
    return platform::files::ReplaceFile(path, text);
}

}  // namespace registration
