// libFuzzer target: the encoded line reader (CStdioFileEx, through
// ReadWholeTextFile) and the rewrite of what it read (TextRewrite).
//
// Input: byte 0 chooses the byte-order mark put in front (none, UTF-8, UTF-16
// LE, UTF-16 BE), the size of the reader's reads (1 to 64 bytes, or its own
// 64 KiB) and the new line the rewrite adds; byte 1 whether (with 64 KiB
// reads) the text is placed across the reader's first buffer boundary and
// where it begins there, and where the new line goes; the rest is the text.
//
// Oracles:
// - the encoding, every line in the ANSI code page, its bytes in the file and
//   whether characters were lost are those of a model that decodes the whole
//   file at once;
// - a rewrite keeping every line (and adding one) reads back the same lines:
//   byte for byte in the file's own encoding when it keeps it, else as ANSI.
//   Only blank lines at either end may differ: a rewrite drops those before
//   the first text and can hold none after the last line (it writes no line
//   end after it).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/codepage.h"
#include "registration/file_encoding.h"
#include "registration/stdio_file_ex.h"
#include "registration/text_file.h"

namespace {

using platform::codepage::CodePage;
using platform::codepage::FromWide;
using platform::codepage::ToWide;
using registration::FileEncoding;

constexpr std::size_t kReaderChunk = 64 * 1024;

struct Line {
    std::string ansi;
    std::string bytes;
    bool operator==(const Line&) const = default;
};

std::string Shown(const std::vector<Line>& lines) {
    std::string out;
    for (const Line& line : lines)
        out += "\n      " + fuzz::Shown(line.ansi) + " " + fuzz::Shown(line.bytes);
    return out;
}

// ---- the model: the whole file decoded at once ------------------------------

FileEncoding ModelEncoding(std::string_view file) {
    if (file.starts_with("\xEF\xBB\xBF")) return FileEncoding::Utf8;
    if (file.starts_with("\xFF\xFE")) return FileEncoding::Utf16LE;
    if (file.starts_with("\xFE\xFF")) return FileEncoding::Utf16BE;
    return FileEncoding::Ansi;
}

std::size_t ModelMarkLength(FileEncoding encoding) {
    return encoding == FileEncoding::Utf8 ? 3 : encoding == FileEncoding::Ansi ? 0 : 2;
}

// The pieces between line feeds, a CR right before a line feed dropped; the
// piece after the last line feed counts only when it is not empty.
template <typename Text>
std::vector<Text> SplitLines(const Text& text, typename Text::value_type lf,
                             typename Text::value_type cr) {
    std::vector<Text> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != lf) continue;
        Text line = text.substr(start, i - start);
        if (!line.empty() && line.back() == cr) line.pop_back();
        lines.push_back(std::move(line));
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

struct Decoded {
    FileEncoding encoding;
    std::vector<Line> lines;
    bool lost = false;
};

Decoded Decode(std::string_view file) {
    Decoded result;
    result.encoding = ModelEncoding(file);
    const std::string body(file.substr(ModelMarkLength(result.encoding)));
    if (result.encoding == FileEncoding::Ansi || result.encoding == FileEncoding::Utf8) {
        for (const std::string& bytes : SplitLines(body, '\n', '\r')) {
            if (result.encoding == FileEncoding::Ansi) {
                result.lines.push_back({bytes, bytes});
                continue;
            }
            const std::u16string wide = ToWide(CodePage::Utf8, bytes);
            const std::string ansi = FromWide(CodePage::Gbk, wide.substr(0, wide.find(u'\0')));
            result.lost = result.lost || ToWide(CodePage::Gbk, ansi) != wide;
            result.lines.push_back({ansi, bytes});
        }
        return result;
    }
    const bool bigEndian = result.encoding == FileEncoding::Utf16BE;
    std::u16string units;
    for (std::size_t i = 0; i + 1 < body.size(); i += 2) {
        const auto first = static_cast<unsigned char>(body[i]);
        const auto second = static_cast<unsigned char>(body[i + 1]);
        units += static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    for (const std::u16string& line : SplitLines(units, u'\n', u'\r')) {
        const std::string ansi = FromWide(CodePage::Gbk, line);
        result.lost = result.lost || ToWide(CodePage::Gbk, ansi) != line;
        result.lines.push_back({ansi, Utf16Bytes(line, bigEndian)});
    }
    return result;
}

// ---- the input --------------------------------------------------------------

std::string_view MarkOf(unsigned choice) {
    switch (choice & 3) {
        case 1:
            return "\xEF\xBB\xBF";
        case 2:
            return "\xFF\xFE";
        case 3:
            return "\xFE\xFF";
        default:
            return {};
    }
}

// Text in front of the fuzzed text, so that it begins `before` bytes ahead of
// the end of the reader's first buffer: one long line, or lines of 'p'.
std::string Padding(std::string_view mark, std::size_t before, bool lines) {
    const bool utf16 = mark.size() == 2;
    if (utf16) before &= ~std::size_t{1};  // whole code units
    std::size_t length = kReaderChunk - mark.size() - before;
    std::string text;
    if (utf16) {
        std::u16string units(length / 2, u'p');
        for (std::size_t i = 99; lines && i < units.size(); i += 100) units[i] = u'\n';
        text = Utf16Bytes(units, mark == "\xFE\xFF");
    } else {
        text.assign(length, 'p');
        for (std::size_t i = 99; lines && i < text.size(); i += 100) text[i] = '\n';
    }
    return text;
}

// The new lines a rewrite may add: ASCII, GBK, bytes that are no GBK (which a
// Unicode file cannot hold), and GBK text beginning with the bytes of a mark.
constexpr std::string_view kAdded[] = {"", "NAME x", "!注释\t测试", "\xFF\xFE", "锘俊", "\x81"};

// ---- the rewrite ------------------------------------------------------------

// `lines` without blank lines (no bytes in the file) at either end.
std::vector<Line> Trimmed(std::vector<Line> lines) {
    while (!lines.empty() && lines.back().bytes.empty()) lines.pop_back();
    std::size_t first = 0;
    while (first < lines.size() && lines[first].bytes.empty()) ++first;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
    return lines;
}

// A line added in the ANSI code page, as a file in `encoding` holds it.
Line AddedLine(std::string_view ansi, FileEncoding encoding) {
    if (encoding == FileEncoding::Ansi) return {std::string(ansi), std::string(ansi)};
    const std::u16string wide = ToWide(CodePage::Gbk, ansi);
    const std::string bytes = registration::EncodeUnicode(wide, encoding);
    const std::u16string shown =
        encoding == FileEncoding::Utf8 ? wide.substr(0, wide.find(u'\0')) : wide;
    return {FromWide(CodePage::Gbk, shown), bytes};
}

void CheckRewrite(const registration::TextFileContent& content, std::string_view added,
                  std::size_t addAt) {
    const FileEncoding written = content.keepsEncoding ? content.encoding : FileEncoding::Ansi;
    registration::TextRewrite rewrite(content);
    std::vector<Line> expected;
    const auto add = [&] {
        if (added.empty()) return;
        rewrite.AddText(added);
        expected.push_back(AddedLine(added, written));
    };
    for (std::size_t i = 0; i < content.lines.size(); ++i) {
        if (i == addAt) add();
        rewrite.KeepLine(i);
        expected.push_back(written == FileEncoding::Ansi
                               ? Line{content.lines[i], content.lines[i]}
                               : Line{content.lines[i], content.fileLines[i]});
    }
    if (addAt >= content.lines.size()) add();
    FUZZ_CHECK(rewrite.WriteTo(fuzz::WindowsPath("rewritten.txt")));

    const std::string file = fuzz::ReadHostFile("rewritten.txt");
    const auto back = registration::ReadWholeTextFile(fuzz::WindowsPath("rewritten.txt"));
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK_EQ(static_cast<int>(back->encoding), static_cast<int>(written));
    std::vector<Line> read;
    for (std::size_t i = 0; i < back->lines.size(); ++i)
        read.push_back({back->lines[i], back->fileLines[i]});
    if (Trimmed(read) != Trimmed(expected))
        fuzz::Fail("the rewrite reads back the lines it was written with", __FILE__, __LINE__,
                   "file " + fuzz::Shown(file) + "\n    read" + Shown(read) + "\n    expected" +
                       Shown(expected));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const unsigned choice = data[0];
    const unsigned position = data[1];
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);

    const std::string_view mark = MarkOf(choice);
    const unsigned reads = (choice >> 2) & 7;
    constexpr std::size_t kReadSizes[] = {0, 1, 2, 3, 4, 5, 7, 64};  // 0: 64 KiB
    registration::SetReadChunkForTesting(kReadSizes[reads]);
    std::string file(mark);
    // Across the 64 KiB boundary only now and then: such files take long.
    if (reads == 0 && (position & 0xC0) == 0xC0) file += Padding(mark, position % 64, choice & 32);
    file += text;
    fuzz::WriteHostFile("read.txt", file);

    const auto content = registration::ReadWholeTextFile(fuzz::WindowsPath("read.txt"));
    FUZZ_CHECK(content.has_value());
    const Decoded model = Decode(file);
    FUZZ_CHECK_EQ(static_cast<int>(content->encoding), static_cast<int>(model.encoding));
    std::vector<Line> read;
    for (std::size_t i = 0; i < content->lines.size(); ++i)
        read.push_back({content->lines[i], content->fileLines[i]});
    if (read != model.lines)
        fuzz::Fail("the reader gives the model's lines", __FILE__, __LINE__,
                   "read" + Shown(read) + "\n    model" + Shown(model.lines));
    FUZZ_CHECK_EQ(content->keepsEncoding, model.lost);
    FUZZ_CHECK(content->fileLines.size() == content->lines.size());

    const std::string_view added = kAdded[(choice >> 5) % std::size(kAdded)];
    CheckRewrite(*content, added, position % 64);
    return 0;
}
