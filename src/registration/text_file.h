#pragma once

#include "platform/file_status.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "registration/file_encoding.h"

// Whole text files as the registration functions read and write them.
namespace registration {

// A whole file as read before it is rewritten: the lines every reader works
// on, and what a rewrite needs so that it loses no character of the file.
struct TextFileContent {
    std::vector<std::string> lines;  // in the ANSI code page
    FileEncoding encoding = FileEncoding::Ansi;
    std::vector<std::string> fileLines;  // each line's bytes as they stand in the file
    // Some line lost characters in the ANSI code page (Korean or Polish text,
    // say): the file is rewritten in its own encoding.
    bool keepsEncoding = false;
};

// Every line of the file through CStdioFileEx, in the ANSI code page. A file
// that is missing or cannot be read gives no lines.
std::vector<std::string> ReadTextLines(std::string_view path);

// The whole file, or nothing when it could not be opened or not be read to
// its end. A file is only rewritten from what was read this way, so that a
// file that merely looked empty is never replaced.
std::optional<TextFileContent> ReadWholeTextFile(std::string_view path);

// Appends `line` to `text` after a CR LF, except while `text` is still empty:
// blank lines before the first text vanish, and no CR LF follows the last line.
void AppendLine(std::string& text, std::string_view line);

// The file's new content: the ANSI bytes as they are, no byte-order mark; text
// beginning with the bytes of a mark gets a blank line in front, so that the
// file still reads as ANSI, every line as written. The file is replaced
// crash-safely (a temporary file beside it, renamed over it once completely
// written), so on any failure the old content stays byte for byte. A read-only file is not
// rewritten. The failure when nothing was written.
platform::files::Status RewriteTextFile(std::string_view path, std::string_view text);

// The new text of a file, built from lines of the file as read and new lines,
// joined as AppendLine joins them. It is written in the ANSI code page as
// RewriteTextFile writes; a file that keeps its encoding is written in that
// encoding with its mark, its kept lines byte for byte as they were.
class TextRewrite {
  public:
    explicit TextRewrite(const TextFileContent& source);

    // Appends line `index` of the file as it was read.
    void KeepLine(std::size_t index);
    // Appends new text in the ANSI code page (a line, or lines joined by CR LF).
    void AddText(std::string_view ansi);
    // Replaces the file's content as RewriteTextFile does.
    platform::files::Status WriteTo(std::string_view path) const;

  private:
    void Append(std::string_view encoded);

    const TextFileContent& source_;
    std::string text_;  // in the encoding written, without the mark
};

}  // namespace registration
