/*
 * Reads a text file line by line through one buffered, counted opening. Open fills the buffer with
 * the first bytes, tells the encoding from their mark and sets the position past it. Each
 * ReadString call then reads one line in that encoding and gives it in the system ANSI code page,
 * keeping the line's file bytes in lineBytes_ and in lineLost_ whether conversion lost anything.
 * Open must come before reading; Close, which Open also calls, drops stream and buffer.
 */
#include "registration/stdio_file_ex.h"

#include <atomic>

#include "platform/codepage.h"
#include "registration/read_error.h"
#include "registration/reader_open_count.h"

namespace registration {
namespace {

constexpr std::size_t kChunkSize = 64 * 1024;
// A non-zero value set by SetReadChunkForTesting replaces the chunk size; zero keeps 64 KiB.
std::atomic<std::size_t> chunkForTesting{0};
constexpr int kEnd = -1;
constexpr int kCr = '\r';
constexpr int kLf = '\n';

}  // namespace

bool CStdioFileEx::Open(std::string_view path) {
    Close();
    path_ = std::string(path);
    stream_ = OpenCountedForReading(path);
    if (!stream_) {
        m_encoding = FileEncoding::Unreadable;
        return false;
    }
    // The mark is read through the same opening that then reads the lines.
    while (buffer_.size() < 3 && Fill()) {
    }
    // A read error while fetching the mark leaves the file Unreadable, so ReadString reads
    // nothing.
    if (failed_) {
        m_encoding = FileEncoding::Unreadable;
        return false;
    }
    m_encoding = EncodingFromMark(std::string_view(buffer_).substr(0, 3));
    // Reading starts after the mark; an ANSI file starts at byte zero.
    position_ = MarkLength(m_encoding);
    return true;
}

void CStdioFileEx::Close() {
    if (stream_) stream_->Close();
    stream_.reset();
    buffer_.clear();
    position_ = 0;
    failed_ = false;
}

bool CStdioFileEx::Fill() {
    if (!stream_ || failed_) return false;
    if (position_ > 0) {
        // Consumed bytes are dropped before each refill, so the buffer holds only unread bytes and
        // does not grow with the file.
        buffer_.erase(0, position_);
        position_ = 0;
    }
    const std::size_t testChunk = chunkForTesting.load(std::memory_order_relaxed);
    const std::size_t chunk = testChunk == 0 ? kChunkSize : testChunk;
    const std::size_t old = buffer_.size();
    buffer_.resize(old + chunk);
    const std::ptrdiff_t n = stream_->Read(buffer_.data() + old, chunk);
    buffer_.resize(old + (n > 0 ? static_cast<std::size_t>(n) : 0));
    // After a failure every later Fill returns false at once, so reading ends instead of repeating
    // the message.
    if (n < 0) {
        failed_ = true;
        ReportReadError(path_);
    }
    return n > 0;
}

int CStdioFileEx::PeekByte() {
    if (position_ >= buffer_.size() && !Fill()) return kEnd;
    return static_cast<unsigned char>(buffer_[position_]);
}

int CStdioFileEx::NextByte() {
    const int b = PeekByte();
    if (b != kEnd) ++position_;
    return b;
}

int CStdioFileEx::PeekUnit() {
    // Loops, since one Fill may bring a single byte.
    while (buffer_.size() - position_ < 2) {
        if (!Fill()) return kEnd;  // a stray last byte is not a code unit
    }
    const auto first = static_cast<unsigned char>(buffer_[position_]);
    const auto second = static_cast<unsigned char>(buffer_[position_ + 1]);
    // Bytes 0A 00 give 0x000A, a LF, in UTF-16 LE; in BE the first byte is the high one.
    return m_encoding == FileEncoding::Utf16BE ? (first << 8 | second) : (second << 8 | first);
}

int CStdioFileEx::NextUnit() {
    const int unit = PeekUnit();
    if (unit != kEnd) position_ += 2;
    return unit;
}

bool CStdioFileEx::ReadString(std::string& line) {
    line.clear();
    lineBytes_.clear();
    lineLost_ = false;
    switch (m_encoding) {
        case FileEncoding::Ansi:
            if (!ReadByteLine(lineBytes_)) return false;
            line = lineBytes_;
            return true;
        case FileEncoding::Utf8:
            return ReadUtf8Line(line);
        case FileEncoding::Utf16LE:
        case FileEncoding::Utf16BE:
            return ReadUtf16Line(line);
        // Unreadable reads no line.
        default:
            return false;
    }
}

bool CStdioFileEx::ReadByteLine(std::string& bytes) {
    int b = NextByte();
    if (b == kEnd) return false;
    bool endedByLf = false;
    for (; b != kEnd; b = NextByte()) {
        if (b == kLf) {
            endedByLf = true;
            break;
        }
        bytes.push_back(static_cast<char>(b));
    }
    // A CR is dropped only before LF: "ab\r\n" gives "ab", but a last line "ab\r" without LF keeps
    // its CR.
    if (endedByLf && !bytes.empty() && bytes.back() == kCr) bytes.pop_back();
    return true;
}

bool CStdioFileEx::ReadUtf8Line(std::string& line) {
    if (!ReadByteLine(lineBytes_)) return false;
    Decoded(platform::codepage::ToWide(platform::codepage::CodePage::Utf8, lineBytes_), line);
    return true;
}

bool CStdioFileEx::ReadUtf16Line(std::string& line) {
    int unit = NextUnit();
    if (unit == kEnd) return false;
    std::u16string text;
    bool endedByLf = false;
    for (; unit != kEnd; unit = NextUnit()) {
        if (unit == kLf) {
            endedByLf = true;
            break;
        }
        text.push_back(static_cast<char16_t>(unit));
    }
    if (endedByLf && !text.empty() && text.back() == kCr) text.pop_back();
    // The line's units as file bytes, without mark or line end.
    lineBytes_ = EncodeUnicode(text, m_encoding);
    Decoded(text, line);
    return true;
}

// `text` in the ANSI code page into `line`, noting whether anything was lost.
void CStdioFileEx::Decoded(std::u16string_view text, std::string& line) {
    using namespace platform::codepage;
    const std::u16string_view shown =
        m_encoding == FileEncoding::Utf8 ? text.substr(0, text.find(u'\0')) : text;
    line = FromWide(SystemAnsiCodePage(), shown);
    lineLost_ = ToWide(SystemAnsiCodePage(), line) != text;
}

void SetReadChunkForTesting(std::size_t bytes) {
    chunkForTesting.store(bytes, std::memory_order_relaxed);
}

}  // namespace registration
