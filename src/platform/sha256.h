#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// SHA-256 from the system's own cryptography: libcrypto on Linux, CNG on
// Windows.
namespace platform::sha256 {

using Digest = std::array<std::uint8_t, 32>;

// Hashes bytes given piece by piece, as they arrive.
class Hasher {
  public:
    Hasher();
    ~Hasher();
    Hasher(const Hasher&) = delete;
    Hasher& operator=(const Hasher&) = delete;

    void Update(std::string_view bytes);
    // The digest of everything given; the hasher starts over afterwards.
    Digest Finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The 64 lower-case hex digits of a digest.
std::string ToHex(const Digest& digest);

// The hex digest of `bytes`.
std::string HexDigest(std::string_view bytes);

// The hex digest of a file's content, read once; nothing when it cannot be read.
std::optional<std::string> FileHexDigest(std::string_view path);

// Whether `text` is a hex digest: 64 hex digits, either case.
bool IsHexDigest(std::string_view text);

// Whether two hex digests name the same digest (letter case aside).
bool SameHexDigest(std::string_view a, std::string_view b);

}  // namespace platform::sha256
