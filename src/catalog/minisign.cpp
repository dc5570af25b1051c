/*
 * Reads minisign public keys and signature files and verifies them with libsodium's Ed25519. Both
 * readers split the text into lines, check the comment prefixes and lengths, and decode base64
 * lines of an exact size. CheckMinisignSignature then tests the key id, the message (directly or
 * through its BLAKE2b hash) and the trusted comment in that order, stopping at the first failure.
 */
#include "catalog/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <vector>

namespace catalog {
namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
// minisign's own limits on its comment lines.
constexpr std::size_t kLongestComment = 1024;
constexpr std::size_t kLongestTrustedComment = 8192;

bool SodiumReady() {
    // sodium_init runs once, on the first check; if it fails, every verification gives false.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The lines of `text`, each without its LF or CR LF; a last line without
// its end counts too.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    // "a\r\nb\n" gives "a" and "b": a final line end adds no empty line, though "a\n\n" gives "a"
    // and "".
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The bytes of a base64 text (standard alphabet, padded) of exactly `size`
// bytes.
std::optional<std::vector<std::uint8_t>> Base64Bytes(std::string_view text, std::size_t size) {
    // The encoded length counts a closing NUL, hence the -1: 42 bytes need 56 characters, 74 need
    // 100 and 64 need 88, padding included.
    if (text.size() != sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL) - 1)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(size);
    std::size_t decoded = 0;
    const char* end = nullptr;
    // No characters are ignored, so blanks inside the line fail; the decode must also use up the
    // whole text and give exactly `size` bytes.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &decoded,
                          &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        decoded != size || end != text.data() + text.size())
        return std::nullopt;
    return bytes;
}

template <std::size_t N>
void CopyInto(std::array<std::uint8_t, N>& to, const std::vector<std::uint8_t>& from,
              std::size_t at) {
    // The caller must supply at least at + N bytes; Base64Bytes has already fixed each vector's
    // size.
    std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(at), N, to.begin());
}

bool IsComment(std::string_view line, std::string_view prefix, std::size_t longest) {
    // starts_with is tested first, so the subtraction never wraps.
    return line.starts_with(prefix) && line.size() - prefix.size() <= longest;
}

std::optional<MinisignKey> KeyOfLine(std::string_view line) {
    // 42 bytes: the marker "Ed", an 8-byte key id at offset 2, and the 32-byte public key at
    // offset 10.
    const auto bytes = Base64Bytes(line, 2 + 8 + 32);
    if (!bytes || (*bytes)[0] != 'E' || (*bytes)[1] != 'd') return std::nullopt;
    MinisignKey key;
    CopyInto(key.id, *bytes, 2);
    CopyInto(key.key, *bytes, 10);
    return key;
}

bool Verifies(const std::array<std::uint8_t, 64>& signature, const std::uint8_t* message,
              std::size_t size, const MinisignKey& key) {
    return SodiumReady() &&
           crypto_sign_verify_detached(signature.data(), message, size, key.key.data()) == 0;
}

}  // namespace

std::optional<MinisignKey> ReadMinisignKey(std::string_view text) {
    const std::vector<std::string_view> lines = Lines(text);
    // A key text is its base64 line alone or that line under an untrusted comment; any other
    // number of lines is refused.
    if (lines.size() == 1) return KeyOfLine(lines[0]);
    if (lines.size() == 2 && IsComment(lines[0], kUntrustedPrefix, kLongestComment))
        return KeyOfLine(lines[1]);
    return std::nullopt;
}

std::optional<MinisignSignature> ReadMinisignSignature(std::string_view text) {
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.size() != 4 || !IsComment(lines[0], kUntrustedPrefix, kLongestComment) ||
        !IsComment(lines[2], kTrustedPrefix, kLongestTrustedComment))
        return std::nullopt;
    const auto signature = Base64Bytes(lines[1], 2 + 8 + 64);
    const auto commentSignature = Base64Bytes(lines[3], 64);
    // "Ed" marks a signature of the message itself and "ED" one of its hash; the 74 bytes hold the
    // marker, the key id at offset 2 and the 64-byte signature at offset 10.
    if (!signature || !commentSignature || (*signature)[0] != 'E') return std::nullopt;
    const char algorithm = static_cast<char>((*signature)[1]);
    if (algorithm != 'd' && algorithm != 'D') return std::nullopt;
    MinisignSignature read;
    read.prehashed = algorithm == 'D';
    CopyInto(read.keyId, *signature, 2);
    CopyInto(read.signature, *signature, 10);
    // The trusted comment is kept without its prefix, the form in which the comment signature
    // covers it.
    read.trustedComment = std::string(lines[2].substr(kTrustedPrefix.size()));
    CopyInto(read.commentSignature, *commentSignature, 0);
    return read;
}

std::string KeyIdText(const MinisignKeyId& id) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // Bytes are written last first, two upper-case hex digits each, so id bytes 01 02 … 08 read
    // "0807060504030201".
    for (auto byte = id.rbegin(); byte != id.rend(); ++byte) {
        text += kDigits[*byte >> 4];
        text += kDigits[*byte & 0x0f];
    }
    return text;
}

SignatureCheck CheckMinisignSignature(const MinisignSignature& signature, const MinisignKey& key,
                                      std::string_view message) {
    // A different key id is reported before any cryptography runs.
    if (signature.keyId != key.id) return SignatureCheck::OtherKey;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(message.data());
    bool signedBytes = false;
    if (signature.prehashed) {
        // crypto_generichash_BYTES_MAX is 64, giving an unkeyed 64-byte BLAKE2b digest of the
        // whole message.
        std::array<std::uint8_t, crypto_generichash_BYTES_MAX> hash{};
        signedBytes =
            SodiumReady() &&
            crypto_generichash(hash.data(), hash.size(), bytes, message.size(), nullptr, 0) == 0 &&
            Verifies(signature.signature, hash.data(), hash.size(), key);
    } else {
        signedBytes = Verifies(signature.signature, bytes, message.size(), key);
    }
    if (!signedBytes) return SignatureCheck::BytesChanged;
    // The comment signature covers the 64 signature bytes followed by the trusted comment text.
    std::vector<std::uint8_t> comment(signature.signature.begin(), signature.signature.end());
    comment.insert(comment.end(), signature.trustedComment.begin(), signature.trustedComment.end());
    if (!Verifies(signature.commentSignature, comment.data(), comment.size(), key))
        return SignatureCheck::CommentChanged;
    return SignatureCheck::Valid;
}

}  // namespace catalog
