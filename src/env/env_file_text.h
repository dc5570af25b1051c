#pragma once

#include <string>
#include <string_view>

// The text form of config\env.json: GBK characters written as themselves, the
// JSON library working on UTF-8.
namespace env {

// The JSON text of the file's bytes, as UTF-8 for the JSON reader. A file that
// begins with a byte-order mark (UTF-8, UTF-16 LE or BE, as a text editor may
// save it) is read in that encoding; any other file is GBK, as the tool writes it.
std::string EnvFileToUtf8(std::string_view fileBytes);

// The JSON writer's output (pure ASCII, every non-ASCII character escaped) with
// its \uXXXX escapes turned into the GBK characters themselves. Escapes stay as
// they are where the plain character would not read back the same: a GBK
// character whose second byte is a backslash, a character GBK lacks, and the
// control characters. A backslash escaped by the writer ("\\") is never taken
// as the start of an escape, so a folder such as D:\u1234abc\ keeps its text.
std::string DecodeWriterEscapes(std::string_view json);

}  // namespace env
