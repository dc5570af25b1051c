#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>

#include <cstdlib>

#include "platform/sha256.h"

namespace platform::sha256 {

struct Hasher::State {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
};

namespace {

// CNG failing to hash in memory means the process has no memory left: there
// is nothing sensible to go on with.
void Check(NTSTATUS status) {
    if (!BCRYPT_SUCCESS(status)) std::abort();
}

}  // namespace

Hasher::Hasher() : state_(std::make_unique<State>()) {
    Check(BCryptOpenAlgorithmProvider(&state_->algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0));
    Check(BCryptCreateHash(state_->algorithm, &state_->hash, nullptr, 0, nullptr, 0, 0));
}

Hasher::~Hasher() {
    BCryptDestroyHash(state_->hash);
    BCryptCloseAlgorithmProvider(state_->algorithm, 0);
}

void Hasher::Update(std::string_view bytes) {
    // BCryptHashData takes at most 4 GiB at a time.
    constexpr std::size_t kPiece = 1u << 30;
    while (!bytes.empty()) {
        const std::size_t size = bytes.size() < kPiece ? bytes.size() : kPiece;
        Check(BCryptHashData(state_->hash,
                             reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())),
                             static_cast<ULONG>(size), 0));
        bytes.remove_prefix(size);
    }
}

Digest Hasher::Finish() {
    Digest digest{};
    Check(BCryptFinishHash(state_->hash, digest.data(), static_cast<ULONG>(digest.size()), 0));
    BCryptDestroyHash(state_->hash);
    Check(BCryptCreateHash(state_->algorithm, &state_->hash, nullptr, 0, nullptr, 0, 0));
    return digest;
}

}  // namespace platform::sha256
