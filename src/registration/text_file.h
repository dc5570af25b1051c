#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whole text files as the registration functions read and write them.
namespace registration {

// Every line of the file through CStdioFileEx, in the ANSI code page. A file
// that is missing or cannot be read gives no lines.
std::vector<std::string> ReadTextLines(std::string_view path);

// Every line of the file, or nothing when it could not be opened or not be
// read to its end. A file is only rewritten from lines read this way, so that
// a file that merely looked empty is never replaced.
std::optional<std::vector<std::string>> ReadWholeTextLines(std::string_view path);

// Appends `line` to `text` after a CR LF, except while `text` is still empty:
// blank lines before the first text vanish, and no CR LF follows the last line.
void AppendLine(std::string& text, std::string_view line);

// The file's new content: the ANSI bytes as they are, no byte-order mark. The
// file is replaced crash-safely (a temporary file beside it, renamed over it
// once completely written), so on any failure the old content stays byte for
// byte. A read-only file is not rewritten. False when nothing was written.
bool RewriteTextFile(std::string_view path, std::string_view text);

}  // namespace registration
