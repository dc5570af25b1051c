/*
 * Shared helpers for the fuzz targets. Fail reports a broken oracle and aborts. The Shown
 * overloads turn bytes, UTF-16 units and string lists into escaped text for failure messages. The
 * file helpers resolve names inside one scratch folder per process. ScratchFolder makes that
 * folder with mkdtemp on first use and removes it at exit, and every host and Windows path goes
 * through it.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// Five chars fit the escape plus its terminator: byte 0x1E gives the four characters \x1E.
std::string Hex(unsigned char byte) {
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02X", byte);
    return text;
}

}  // namespace

void Fail(const char* what, const char* file, int line, const std::string& detail) {
    std::fprintf(stderr, "\n==== oracle failed at %s:%d: %s\n", file, line, what);
    if (!detail.empty()) std::fprintf(stderr, "    %s\n", detail.c_str());
    std::fflush(stderr);
    std::abort();
}

std::string Shown(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Quote and backslash are escaped too, so the output reads as one unambiguous C literal:
        // a" shows as "a\x22".
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\')
            out += c;
        else
            out += Hex(byte);
    }
    return out + "\"";
}

std::string Shown(const std::u16string& text) {
    std::string out = "u\"";
    for (const char16_t unit : text) {
        char code[8];
        std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(unit));
        out += code;
    }
    return out + "\"";
}

std::string Shown(const std::vector<std::string>& lines) {
    std::string out = "{";
    // A separator is added only once something follows the opening brace.
    for (const std::string& line : lines) out += (out.size() > 1 ? ", " : "") + Shown(line);
    return out + "}";
}

std::string Shown(bool value) { return value ? "true" : "false"; }

std::string Shown(long long value) { return std::to_string(value); }

const std::string& ScratchFolder() {
    // Never destroyed: the removal at exit still needs it.
    static const std::string& folder = *new std::string([] {
        fs::path parent;
        // An empty QVX_FUZZ_SCRATCH counts as unset.
        if (const char* scratch = std::getenv("QVX_FUZZ_SCRATCH"); scratch && *scratch)
            parent = scratch;
        else if (fs::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0)
            parent = "/dev/shm";  // no disk writes: every rewrite is flushed
        else
            parent = fs::temp_directory_path();
        std::string pattern = (parent / "qvx-fuzz.XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so pattern then holds the made folder's path.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        // The handler runs only at exit, when the static is already set, so its call to
        // ScratchFolder returns it rather than recursing.
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(ScratchFolder(), ignored);
        });
        return pattern;
    }());
    return folder;
}

std::string HostPath(std::string_view name) { return ScratchFolder() + "/" + std::string(name); }

std::string WindowsPath(std::string_view name) {
    return platform::files::ToWindowsPath(HostPath(name));
}

void WriteHostFile(std::string_view name, std::string_view bytes) {
    const fs::path path = HostPath(name);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) Fail("the scratch file can be written", __FILE__, __LINE__, path.string());
}

std::string ReadHostFile(std::string_view name) {
    std::ifstream in(HostPath(name), std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened yields no characters, so it reads as an empty string.
    text << in.rdbuf();
    return text.str();
}

void RemoveHostFile(std::string_view name) {
    std::error_code ignored;
    // Errors are ignored, so removing a name that does not exist does nothing.
    fs::remove_all(HostPath(name), ignored);
}

}  // namespace fuzz
