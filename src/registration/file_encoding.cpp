/*
 * Tells a text file's encoding from its byte-order mark and gives back the mark for each encoding.
 * DetectFileEncoding reads at most three bytes through the counted opening and hands them to
 * EncodingFromMark. ByteOrderMark and MarkLength share one table, so a mark's length always
 * matches its bytes. EncodeUnicode gives UTF-16 text as the bytes a file of that encoding holds.
 */
#include "registration/file_encoding.h"

#include "platform/codepage.h"
#include "registration/read_error.h"
#include "registration/reader_open_count.h"

namespace registration {
namespace {

// Zero past the end, so a lookup never reads beyond the view.
unsigned char ByteAt(std::string_view bytes, std::size_t i) {
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
}

}  // namespace

FileEncoding EncodingFromMark(std::string_view firstBytes) {
    if (firstBytes.empty()) return FileEncoding::Ansi;
    switch (ByteAt(firstBytes, 0)) {
        case 0xEF:
            // EF without both following bytes counts as no mark: a two-byte file EF BB is ANSI.
            return firstBytes.size() >= 3 && ByteAt(firstBytes, 1) == 0xBB &&
                           ByteAt(firstBytes, 2) == 0xBF
                       ? FileEncoding::Utf8
                       : FileEncoding::Ansi;
        case 0xFF:
            return firstBytes.size() >= 2 && ByteAt(firstBytes, 1) == 0xFE ? FileEncoding::Utf16LE
                                                                           : FileEncoding::Ansi;
        case 0xFE:
            return firstBytes.size() >= 2 && ByteAt(firstBytes, 1) == 0xFF ? FileEncoding::Utf16BE
                                                                           : FileEncoding::Ansi;
        default:
            return FileEncoding::Ansi;
    }
}

FileEncoding DetectFileEncoding(std::string_view path) {
    auto stream = OpenCountedForReading(path);
    if (!stream) return FileEncoding::Unreadable;
    // Three bytes cover the longest mark; Read may return fewer than asked, so it loops until
    // three are in or the file ends.
    char head[3];
    std::size_t got = 0;
    while (got < sizeof head) {
        const std::ptrdiff_t n = stream->Read(head + got, sizeof head - got);
        if (n < 0) {
            ReportReadError(path);
            return FileEncoding::Unreadable;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    stream->Close();
    // A file of zero to two bytes gives a shorter view; FF FE alone is still UTF-16 LE.
    return EncodingFromMark(std::string_view(head, got));
}

std::size_t MarkLength(FileEncoding encoding) { return ByteOrderMark(encoding).size(); }

std::string_view ByteOrderMark(FileEncoding encoding) {
    switch (encoding) {
        case FileEncoding::Utf8:
            return "\xEF\xBB\xBF";
        case FileEncoding::Utf16LE:
            return "\xFF\xFE";
        case FileEncoding::Utf16BE:
            return "\xFE\xFF";
        default:
            return {};
    }
}

std::string EncodeUnicode(std::u16string_view text, FileEncoding encoding) {
    if (encoding == FileEncoding::Utf8) {
        return platform::codepage::FromWide(platform::codepage::CodePage::Utf8, text);
    }
    if (encoding != FileEncoding::Utf16LE && encoding != FileEncoding::Utf16BE) return {};
    const bool bigEndian = encoding == FileEncoding::Utf16BE;
    std::string bytes;
    // Each code unit takes two bytes: 'A' (0x0041) gives 41 00 for LE and 00 41 for BE.
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

}  // namespace registration
