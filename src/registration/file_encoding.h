#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace registration {

// The encoding of a text file, told by its byte-order mark.
enum class FileEncoding : std::int32_t {
    Utf8 = 0,        // EF BB BF
    Utf16LE = 1,     // FF FE (also the UTF-32 LE mark FF FE 00 00)
    Utf16BE = 2,     // FE FF
    Ansi = 3,        // no mark, or a file shorter than its mark
    Unreadable = 4,  // the file could not be opened or read
};

// The encoding the first (up to three) bytes of a file announce.
FileEncoding EncodingFromMark(std::string_view firstBytes);

// Opens the file, reads its first bytes and closes it again. A file that cannot
// be opened is Unreadable without a word; a read error is reported to the user.
FileEncoding DetectFileEncoding(std::string_view path);

// Length of the mark that starts a file of that encoding.
std::size_t MarkLength(FileEncoding encoding);

// The mark that starts a file of that encoding; empty for ANSI.
std::string_view ByteOrderMark(FileEncoding encoding);

// Unicode text as the bytes it takes in a file of a Unicode `encoding`
// (without the mark); empty for any other encoding.
std::string EncodeUnicode(std::u16string_view text, FileEncoding encoding);

}  // namespace registration
