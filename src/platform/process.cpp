/*
 * Splits a GBK command line into arguments by the Windows C runtime's rules. The program name and
 * each later argument are read by their own routine. These routines share one index, and each
 * moves it past what it consumed; the blanks between arguments are skipped. Bytes are copied one
 * whole GBK character at a time, so a trail byte is never read as a quote or a backslash.
 */
#include "platform/process.h"

#include "platform/codepage.h"

namespace platform::process {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Copies one character at `i` into `out`: both bytes of a GBK character.
void CopyCharacter(std::string_view line, std::size_t& i, std::string& out) {
    const std::size_t length = codepage::GbkCharacterLength(line, i);
    out.append(line.substr(i, length));
    i += length;
}

// The program name: up to the next blank, or between two double quotes.
std::string TakeProgramName(std::string_view line, std::size_t& i) {
    std::string name;
    bool quoted = false;
    while (i < line.size()) {
        // In the program name, quotes only toggle quoting and are dropped, and backslashes stay
        // literal.
        if (line[i] == '"') {
            quoted = !quoted;
            ++i;
        } else if (!quoted && IsBlank(line[i])) {
            break;
        } else {
            CopyCharacter(line, i, name);
        }
    }
    return name;
}

// One argument after the program name, starting at a non-blank `i`.
std::string TakeArgument(std::string_view line, std::size_t& i) {
    std::string argument;
    bool quoted = false;
    while (i < line.size() && (quoted || !IsBlank(line[i]))) {
        if (line[i] == '\\') {
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
            // Three backslashes and a quote give one backslash and a literal quote. Two
            // backslashes give one backslash, and the quote is left for the next pass, which
            // toggles quoting.
            if (i < line.size() && line[i] == '"') {
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument += '"';
                    ++i;
                }
            } else {
                argument.append(backslashes, '\\');
            }
        } else if (line[i] == '"') {
            ++i;
            // A doubled quote inside a quoted part is a literal quote, and quoting stays on.
            if (quoted && i < line.size() && line[i] == '"') {
                argument += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else {
            CopyCharacter(line, i, argument);
        }
    }
    return argument;
}

void SkipBlanks(std::string_view line, std::size_t& i) {
    while (i < line.size() && IsBlank(line[i])) ++i;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> arguments;
    std::size_t i = 0;
    SkipBlanks(commandLine, i);
    // A line of only blanks gives no arguments, not an empty program name.
    if (i >= commandLine.size()) return arguments;
    arguments.push_back(TakeProgramName(commandLine, i));
    for (SkipBlanks(commandLine, i); i < commandLine.size(); SkipBlanks(commandLine, i))
        arguments.push_back(TakeArgument(commandLine, i));
    return arguments;
}

}  // namespace platform::process
