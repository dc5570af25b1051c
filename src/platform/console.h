#pragma once

#include <string>
#include <string_view>
#include <vector>

// The standard output and error streams of a command-line program.
namespace platform::console {

enum class Stream { Out, Error };

// Writes GBK text in the console's encoding: UTF-8 on Linux; on Windows the
// characters themselves to a console window (whatever its code page), and the
// console's output code page when the stream goes to a file or a pipe.
void WriteText(Stream stream, std::string_view gbk);

// Writes bytes as they are.
void WriteBytes(Stream stream, std::string_view bytes);

// Writes a UTF-8 document for scripts: its bytes to a file or a pipe; to a
// console window on Windows its characters, which the window's code page
// would garble as bytes.
void WriteUtf8(Stream stream, std::string_view utf8);

// How a line of text ends on this system: CR LF on Windows, LF elsewhere.
std::string_view LineEnd();

// Whether the stream is a terminal (a console window on Windows).
bool IsTerminal(Stream stream);

// The arguments a command-line program was started with (without its name)
// as GBK texts: the terminal's UTF-8 converted on Linux, the wide command line
// on Windows (process::ProgramArguments).
std::vector<std::string> Arguments(int argc, char** argv);

}  // namespace platform::console
