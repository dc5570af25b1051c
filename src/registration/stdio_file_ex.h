#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "registration/file_encoding.h"

namespace registration {

// The line reader for every text file that people or Creo may have written.
// It tells ANSI, UTF-8 and UTF-16 (LE or BE) apart by the byte-order mark and
// hands back every line in the ANSI code page, without its line end. In every
// encoding a line ends at LF, a CR right before the LF is dropped (a lone CR
// is content), lines have no length limit, and a last line without LF is
// returned. A UTF-8 line ends for the ANSI code page at its first NUL.
// One object reads one file once.
class CStdioFileEx {
  public:
    CStdioFileEx() = default;
    ~CStdioFileEx() { Close(); }
    CStdioFileEx(const CStdioFileEx&) = delete;
    CStdioFileEx& operator=(const CStdioFileEx&) = delete;

    // Opens the file for reading and sets m_encoding from its first bytes; the
    // mark is skipped. False (and m_encoding Unreadable) when it cannot be opened.
    bool Open(std::string_view path);

    // The next line; false (and `line` empty) when no text is left.
    bool ReadString(std::string& line);

    void Close();

    // True after the operating system reported an error while reading; the
    // lines read so far are then not the whole file.
    bool ReadFailed() const { return failed_; }

    // The line ReadString returned last as it stands in the file: its bytes in
    // m_encoding, without the line end.
    const std::string& LineBytes() const { return lineBytes_; }

    // True when the line ReadString returned last lost characters on its way
    // into the ANSI code page: characters the code page lacks, bytes that are
    // no UTF-8, or the text after a NUL.
    bool LineLostCharacters() const { return lineLost_; }

    // How ReadString decodes.
    FileEncoding m_encoding = FileEncoding::Ansi;

  private:
    int NextByte();
    int PeekByte();
    bool Fill();
    int NextUnit();
    int PeekUnit();

    bool ReadByteLine(std::string& bytes);
    bool ReadUtf8Line(std::string& line);
    bool ReadUtf16Line(std::string& line);
    void Decoded(std::u16string_view text, std::string& line);

    std::string path_;
    std::unique_ptr<platform::files::Stream> stream_;
    std::string buffer_;
    std::size_t position_ = 0;
    bool failed_ = false;
    std::string lineBytes_;
    bool lineLost_ = false;
};

// Tests: every reader reads its file in pieces of `bytes` instead of 64 KiB,
// so that short files cross the buffer's boundaries; 0 returns to 64 KiB.
void SetReadChunkForTesting(std::size_t bytes);

}  // namespace registration
