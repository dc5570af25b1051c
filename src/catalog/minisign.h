#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Signatures made by the minisign program (Ed25519), and its public keys.
//
// A public key is the line minisign prints: base64 of "Ed", an 8-byte key id
// and the 32-byte key; its ".pub" file holds an untrusted comment line before
// it. A ".minisig" file has four lines:
//   untrusted comment: <anything>
//   base64 of the algorithm ("Ed": the file's bytes signed; "ED": their
//     BLAKE2b-512 hash signed), the key id and the 64-byte signature
//   trusted comment: <text>
//   base64 of the 64-byte signature of the signature and the trusted comment
// Lines may end in LF or CR LF.
namespace catalog {

using MinisignKeyId = std::array<std::uint8_t, 8>;

struct MinisignKey {
    MinisignKeyId id{};
    std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
    bool prehashed = false;  // "ED"
    MinisignKeyId keyId{};
    std::array<std::uint8_t, 64> signature{};
    std::string trustedComment;
    std::array<std::uint8_t, 64> commentSignature{};
};

// The key of `text`: the base64 line alone, or a ".pub" file's two lines;
// nothing for any other text.
std::optional<MinisignKey> ReadMinisignKey(std::string_view text);

// The signature of a ".minisig" file's text; nothing when it is not one.
std::optional<MinisignSignature> ReadMinisignSignature(std::string_view text);

// The key id as minisign shows it: 16 upper-case hex digits, last byte first.
std::string KeyIdText(const MinisignKeyId& id);

enum class SignatureCheck {
    Valid,
    OtherKey,        // made with another key than `key`
    BytesChanged,    // the signature does not match `message`
    CommentChanged,  // the trusted comment is not the one signed
};

// Checks `signature` of `message` against `key`, the trusted comment too.
SignatureCheck CheckMinisignSignature(const MinisignSignature& signature, const MinisignKey& key,
                                      std::string_view message);

}  // namespace catalog
