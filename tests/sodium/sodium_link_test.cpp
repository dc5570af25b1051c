// Sodium::sodium links and works: the library starts, Ed25519 detached
// signatures made with a fresh key pair check out only for the signed message,
// its signature and its key, and BLAKE2b-512 gives the published digest.
#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Arrays are sized by libsodium's constants and zero-initialised.
struct KeyPair {
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey{};
};

// Makes a new random pair on each call. A nonzero result is recorded as a test failure, but the
// zeroed keys are still returned.
KeyPair NewKeyPair() {
    KeyPair keys;
    EXPECT_EQ(crypto_sign_keypair(keys.publicKey.data(), keys.secretKey.data()), 0);
    return keys;
}

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// sodium_bin2hex writes two hex digits per byte and then a NUL, so the buffer holds 2n+1
// characters and pop_back drops the NUL. A 64-byte digest gives 128 hex digits.
std::string HexOf(const Bytes& bytes) {
    std::string hex(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    hex.pop_back();
    return hex;
}

// A message, its signature and the public key it is checked against.
struct Signed {
    Bytes message;
    std::array<unsigned char, crypto_sign_BYTES> signature{};
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey{};
};

// Signs with a fresh pair and keeps only the public key. The length out-parameter is nullptr,
// since a detached signature is always crypto_sign_BYTES long.
Signed SignedMessage(std::string_view text) {
    const KeyPair keys = NewKeyPair();
    Signed made{BytesOf(text), {}, keys.publicKey};
    EXPECT_EQ(crypto_sign_detached(made.signature.data(), nullptr, made.message.data(),
                                   made.message.size(), keys.secretKey.data()),
              0);
    return made;
}

// crypto_sign_verify_detached answers 0 only for a valid signature.
bool Verifies(const Signed& s) {
    return crypto_sign_verify_detached(s.signature.data(), s.message.data(), s.message.size(),
                                       s.publicKey.data()) == 0;
}

class SodiumLink : public testing::Test {
  protected:
    // sodium_init gives 0 on first start and 1 when already started; only -1 means failure.
    void SetUp() override { ASSERT_GE(sodium_init(), 0) << "libsodium did not start"; }
};

TEST_F(SodiumLink, DetachedSignatureChecksOutOnlyForWhatWasSigned) {
    struct Case {
        const char* what;
        std::function<void(Signed&)> change;
        bool verifies;
    };
    // Each case alters a freshly signed message. Index 3 lies inside the 36-byte message and index
    // 10 inside the 64-byte signature.
    const Case cases[] = {
        {"as signed", [](Signed&) {}, true},
        {"one byte of the message changed", [](Signed& s) { s.message[3] ^= 0x01; }, false},
        {"message one byte longer", [](Signed& s) { s.message.push_back('\n'); }, false},
        {"one byte of the signature changed", [](Signed& s) { s.signature[10] ^= 0x80; }, false},
        {"checked against another key", [](Signed& s) { s.publicKey = NewKeyPair().publicKey; },
         false},
    };
    for (const Case& c : cases) {
        Signed s = SignedMessage("index.json of the plug-in catalogue");
        c.change(s);
        EXPECT_EQ(Verifies(s), c.verifies) << c.what;
    }
}

// crypto_generichash is BLAKE2b: with a 64-byte output and no key, the digest of "abc" must equal
// the known BLAKE2b-512 value.
TEST_F(SodiumLink, GenericHashOf64BytesIsBlake2b512) {
    const Bytes input = BytesOf("abc");
    Bytes digest(64);
    ASSERT_EQ(
        crypto_generichash(digest.data(), digest.size(), input.data(), input.size(), nullptr, 0),
        0);
    EXPECT_EQ(HexOf(digest),
              "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d1"
              "7d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923");
}

}  // namespace
