// Whole-file reading and writing, the same on every system: built on the
// streams of each system's files layer.
#include <cstddef>

#include "platform/files.h"

namespace platform::files {

std::optional<std::string> ReadFile(std::string_view path) {
    auto stream = OpenForReading(path);
    if (!stream) return std::nullopt;
    std::string content;
    char buffer[65536];
    for (;;) {
        const std::ptrdiff_t n = stream->Read(buffer, sizeof buffer);
        if (n < 0) return std::nullopt;
        if (n == 0) return content;
        content.append(buffer, static_cast<std::size_t>(n));
    }
}

Status WriteFile(std::string_view path, std::string_view bytes) {
    auto stream = CreateForWriting(path);
    if (!stream) return LastSystemFailure(path);
    const bool written = stream->Write(bytes);
    if (stream->Close() && written) return {};
    return FailureOf(stream->ErrorCode(), path);
}

}  // namespace platform::files
