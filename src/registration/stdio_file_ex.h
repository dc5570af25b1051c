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
// hands back every line in the ANSI code page, without its line end:
// - ANSI lines end at LF, and a CR right before the LF is dropped; no length
//   limit; a last line without LF is returned.
// - UTF-8 and UTF-16 lines end at CR LF only (a lone CR or LF is content), and
//   a longer line comes back in pieces of kPieceUnits bytes or code units. A CR
//   that fills a piece stays in it; the LF that follows starts the next piece.
// One object reads one file once.
class CStdioFileEx {
  public:
    static constexpr std::size_t kPieceUnits = 1024;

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

    // How ReadString decodes.
    FileEncoding m_encoding = FileEncoding::Ansi;

  private:
    int NextByte();
    int PeekByte();
    bool Fill();
    int NextUnit();
    int PeekUnit();

    bool ReadAnsiLine(std::string& line);
    bool ReadUtf8Line(std::string& line);
    bool ReadUtf16Line(std::string& line);

    std::string path_;
    std::unique_ptr<platform::files::Stream> stream_;
    std::string buffer_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

}  // namespace registration
