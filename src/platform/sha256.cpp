/*
 * Builds the hex-digest helpers on top of Hasher. It gives digests of bytes in memory or of a file
 * read in 64 KiB blocks. It also checks that a text is a 64-digit hex digest and that two hex
 * texts match apart from letter case.
 */
#include "platform/sha256.h"

#include <vector>

#include "platform/files.h"

namespace platform::sha256 {
namespace {

constexpr std::size_t kFileBlock = 64 * 1024;

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char LowerHex(char c) { return (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string ToHex(const Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        // The high nibble comes first, so the byte 0x3A gives "3a".
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0F]);
    }
    return hex;
}

std::string HexDigest(std::string_view bytes) {
    Hasher hasher;
    hasher.Update(bytes);
    return ToHex(hasher.Finish());
}

std::optional<std::string> FileHexDigest(std::string_view path) {
    const std::unique_ptr<files::Stream> file = files::OpenForReading(path);
    if (!file) return std::nullopt;
    Hasher hasher;
    std::vector<char> block(kFileBlock);
    for (;;) {
        const std::ptrdiff_t read = file->Read(block.data(), block.size());
        // A read error at any point gives no digest at all rather than a digest of part of the
        // file; a zero count means end of file.
        if (read < 0) return std::nullopt;
        if (read == 0) break;
        hasher.Update(std::string_view(block.data(), static_cast<std::size_t>(read)));
    }
    return ToHex(hasher.Finish());
}

bool IsHexDigest(std::string_view text) {
    if (text.size() != 64) return false;
    for (const char c : text)
        if (!IsHexDigit(c)) return false;
    return true;
}

bool SameHexDigest(std::string_view a, std::string_view b) {
    // Only length and case-folded equality are compared; neither text is checked to be hex here.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerHex(a[i]) != LowerHex(b[i])) return false;
    return true;
}

}  // namespace platform::sha256
