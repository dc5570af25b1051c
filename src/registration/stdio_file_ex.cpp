#include "registration/stdio_file_ex.h"

#include "platform/codepage.h"
#include "registration/read_error.h"
#include "registration/reader_open_count.h"

namespace registration {
namespace {

constexpr std::size_t kChunkSize = 64 * 1024;
constexpr int kEnd = -1;
constexpr int kCr = '\r';
constexpr int kLf = '\n';

std::string WideToAnsi(std::u16string_view wide) {
    using namespace platform::codepage;
    return FromWide(SystemAnsiCodePage(), wide);
}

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
    if (failed_) {
        m_encoding = FileEncoding::Unreadable;
        return false;
    }
    m_encoding = EncodingFromMark(std::string_view(buffer_).substr(0, 3));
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
        buffer_.erase(0, position_);
        position_ = 0;
    }
    const std::size_t old = buffer_.size();
    buffer_.resize(old + kChunkSize);
    const std::ptrdiff_t n = stream_->Read(buffer_.data() + old, kChunkSize);
    buffer_.resize(old + (n > 0 ? static_cast<std::size_t>(n) : 0));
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
    while (buffer_.size() - position_ < 2) {
        if (!Fill()) return kEnd;  // a stray last byte is not a code unit
    }
    const auto first = static_cast<unsigned char>(buffer_[position_]);
    const auto second = static_cast<unsigned char>(buffer_[position_ + 1]);
    return m_encoding == FileEncoding::Utf16BE ? (first << 8 | second) : (second << 8 | first);
}

int CStdioFileEx::NextUnit() {
    const int unit = PeekUnit();
    if (unit != kEnd) position_ += 2;
    return unit;
}

bool CStdioFileEx::ReadString(std::string& line) {
    line.clear();
    switch (m_encoding) {
        case FileEncoding::Ansi:
            return ReadAnsiLine(line);
        case FileEncoding::Utf8:
            return ReadUtf8Line(line);
        case FileEncoding::Utf16LE:
        case FileEncoding::Utf16BE:
            return ReadUtf16Line(line);
        default:
            return false;
    }
}

bool CStdioFileEx::ReadAnsiLine(std::string& line) {
    int b = NextByte();
    if (b == kEnd) return false;
    bool endedByLf = false;
    for (; b != kEnd; b = NextByte()) {
        if (b == kLf) {
            endedByLf = true;
            break;
        }
        line.push_back(static_cast<char>(b));
    }
    if (endedByLf && !line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool CStdioFileEx::ReadUtf8Line(std::string& line) {
    int b = NextByte();
    if (b == kEnd) return false;
    std::string raw;
    for (; b != kEnd; b = NextByte()) {
        if (b == kCr && raw.size() + 1 < kPieceUnits && PeekByte() == kLf) {
            NextByte();
            break;
        }
        raw.push_back(static_cast<char>(b));
        if (raw.size() == kPieceUnits) break;
    }
    const std::size_t nul = raw.find('\0');
    if (nul != std::string::npos) raw.resize(nul);
    line = WideToAnsi(platform::codepage::ToWide(platform::codepage::CodePage::Utf8, raw));
    return true;
}

bool CStdioFileEx::ReadUtf16Line(std::string& line) {
    int unit = NextUnit();
    if (unit == kEnd) return false;
    std::u16string raw;
    for (; unit != kEnd; unit = NextUnit()) {
        if (unit == kCr && raw.size() + 1 < kPieceUnits && PeekUnit() == kLf) {
            NextUnit();
            break;
        }
        raw.push_back(static_cast<char16_t>(unit));
        if (raw.size() == kPieceUnits) break;
    }
    line = WideToAnsi(raw);
    return true;
}

}  // namespace registration
