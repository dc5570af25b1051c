#include "registration/text_file.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "registration/stdio_file_ex.h"

namespace registration {
namespace {

// The bytes of an ANSI file holding `text`. ANSI has no mark, so text whose
// first bytes are those of a mark (a line beginning with FF FE, or with 锘俊,
// EF BB BF A1 in GBK) would read back in that encoding and lose its lines:
// such text gets a blank line in front. Readers pass over blank lines, and the
// next rewrite drops it with the other blank lines before the first text.
std::string AnsiFileBytes(std::string_view text) {
    if (EncodingFromMark(text.substr(0, 3)) == FileEncoding::Ansi) return std::string(text);
    return "\r\n" + std::string(text);
}

}  // namespace

std::vector<std::string> ReadTextLines(std::string_view path) {
    auto content = ReadWholeTextFile(path);
    return content ? std::move(content->lines) : std::vector<std::string>();
}

std::optional<TextFileContent> ReadWholeTextFile(std::string_view path) {
    CStdioFileEx file;
    if (!file.Open(path)) return std::nullopt;
    TextFileContent content;
    content.encoding = file.m_encoding;
    std::string line;
    while (file.ReadString(line)) {
        content.lines.push_back(line);
        content.fileLines.push_back(file.LineBytes());
        if (file.LineLostCharacters()) content.keepsEncoding = true;
    }
    if (file.ReadFailed()) return std::nullopt;
    return content;
}

void AppendLine(std::string& text, std::string_view line) {
    if (!text.empty()) text += "\r\n";
    text += line;
}

platform::files::Status RewriteTextFile(std::string_view path, std::string_view text) {
    return platform::files::ReplaceFile(path, AnsiFileBytes(text));
}

TextRewrite::TextRewrite(const TextFileContent& source) : source_(source) {}

void TextRewrite::KeepLine(std::size_t index) {
    if (source_.keepsEncoding) {
        Append(source_.fileLines[index]);
    } else {
        AppendLine(text_, source_.lines[index]);
    }
}

void TextRewrite::AddText(std::string_view ansi) {
    if (source_.keepsEncoding) {
        using namespace platform::codepage;
        Append(EncodeUnicode(ToWide(SystemAnsiCodePage(), ansi), source_.encoding));
    } else {
        AppendLine(text_, ansi);
    }
}

// AppendLine for text in the file's own encoding.
void TextRewrite::Append(std::string_view encoded) {
    if (!text_.empty()) text_ += EncodeUnicode(u"\r\n", source_.encoding);
    text_ += encoded;
}

platform::files::Status TextRewrite::WriteTo(std::string_view path) const {
    if (!source_.keepsEncoding) return RewriteTextFile(path, text_);
    return platform::files::ReplaceFile(path, std::string(ByteOrderMark(source_.encoding)) + text_);
}

}  // namespace registration
