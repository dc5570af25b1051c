#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Starting another program from a Windows command line and waiting for it.
namespace platform::process {

// The arguments of a command line (GBK), split as the Windows C runtime does:
// the program name runs to the next blank, or from a double quote to the next
// one; the other arguments are separated by blanks and tabs outside quotes,
// 2n backslashes before a double quote become n backslashes and the quote
// opens or closes a quoted part, 2n+1 backslashes before it become n
// backslashes and a literal quote, "" inside a quoted part is a literal quote,
// and other backslashes are literal. The second byte of a GBK character is
// never taken for a backslash or a quote.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Starts the program that the command line names (its Windows path mapped to
// the host) with the line's arguments, in the current folder and environment,
// passing on no open files beyond the standard streams, and waits for it
// without limit. Its exit code, or nothing when it could not be started. A
// program ended by a signal exits with 128 + the signal's number.
std::optional<int> RunAndWait(std::string_view commandLine);

// The arguments this program was started with (GBK), without its name. On
// Windows they are read from the wide command line, since `argv` holds them in
// the system's ANSI code page; elsewhere `argv` is taken as it is.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace platform::process
