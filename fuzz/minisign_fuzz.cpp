// libFuzzer target: the signature files and public keys of mirror indexes
// (ReadMinisignSignature, ReadMinisignKey, ReadMirrorKeys), as a share's
// writer or a hand edit may have left them.
//
// Input: the bytes of a signature file, a key text or a settings line, all
// read from the same bytes.
//
// Oracles:
// - a signature read from the input never holds for bytes other than the
//   ones signed: checked against the fuzz key's own signature of a message,
//   an input signature is never Valid for the message with a byte changed
//   or added, nor for any key it does not name;
// - the known-good signature text made with the fuzz key is Valid only for
//   its message, whatever trusted comment the input puts in its place;
// - a key read shows a 16-digit id; several keys read as the sum of their
//   parts.
#include <sodium.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "catalog/minisign.h"
#include "catalog/mirror_trust.h"

namespace {

constexpr std::string_view kMessage = "{\"format\": 1, \"made\": 1797198633}\n";

struct FuzzKey {
    catalog::MinisignKey key;
    std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> secret{};
};

// A fixed key pair, from a fixed seed: the same for every run.
const FuzzKey& Key() {
    static const FuzzKey made = [] {
        if (sodium_init() < 0) std::abort();
        FuzzKey k;
        std::array<std::uint8_t, crypto_sign_SEEDBYTES> seed{};
        seed.fill(7);
        crypto_sign_seed_keypair(k.key.key.data(), k.secret.data(), seed.data());
        k.key.id = {1, 2, 3, 4, 5, 6, 7, 8};
        return k;
    }();
    return made;
}

// The fuzz key's legacy signature of `message` with `comment` trusted.
catalog::MinisignSignature SignedByFuzzKey(std::string_view message, std::string comment) {
    catalog::MinisignSignature signature;
    signature.keyId = Key().key.id;
    crypto_sign_detached(signature.signature.data(), nullptr,
                         reinterpret_cast<const std::uint8_t*>(message.data()), message.size(),
                         Key().secret.data());
    signature.trustedComment = std::move(comment);
    std::string both(signature.signature.begin(), signature.signature.end());
    both += signature.trustedComment;
    crypto_sign_detached(signature.commentSignature.data(), nullptr,
                         reinterpret_cast<const std::uint8_t*>(both.data()), both.size(),
                         Key().secret.data());
    return signature;
}

void CheckInputSignature(std::string_view input) {
    auto signature = catalog::ReadMinisignSignature(input);
    if (!signature) return;
    catalog::MinisignKey key = Key().key;
    key.id = signature->keyId;
    std::string changed(kMessage);
    changed[input.size() % changed.size()] ^= 1;
    for (const std::string& message : {changed, std::string(kMessage) + std::string(input)})
        if (catalog::CheckMinisignSignature(*signature, key, message) ==
            catalog::SignatureCheck::Valid)
            std::abort();
    if (signature->keyId != Key().key.id &&
        catalog::CheckMinisignSignature(*signature, Key().key, kMessage) !=
            catalog::SignatureCheck::OtherKey)
        std::abort();
}

void CheckKnownSignature(std::string_view input) {
    catalog::MinisignSignature signature = SignedByFuzzKey(kMessage, "timestamp:1");
    if (catalog::CheckMinisignSignature(signature, Key().key, kMessage) !=
        catalog::SignatureCheck::Valid)
        std::abort();
    if (input != "timestamp:1") {
        signature.trustedComment = std::string(input);
        if (catalog::CheckMinisignSignature(signature, Key().key, kMessage) !=
            catalog::SignatureCheck::CommentChanged)
            std::abort();
    }
    if (!input.empty() && input != kMessage &&
        catalog::CheckMinisignSignature(SignedByFuzzKey(kMessage, "timestamp:1"), Key().key,
                                        input) == catalog::SignatureCheck::Valid)
        std::abort();
}

void CheckKeys(std::string_view input) {
    if (const auto key = catalog::ReadMinisignKey(input))
        if (catalog::KeyIdText(key->id).size() != 16) std::abort();
    const auto keys = catalog::ReadMirrorKeys(input);
    const auto twice = catalog::ReadMirrorKeys(std::string(input) + " " + std::string(input));
    if (keys.has_value() != twice.has_value() || (keys && twice->size() != 2 * keys->size()))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckInputSignature(input);
    CheckKnownSignature(input);
    CheckKeys(input);
    return 0;
}
