#include <openssl/evp.h>

#include <cstdlib>

#include "platform/sha256.h"

namespace platform::sha256 {

struct Hasher::State {
    EVP_MD_CTX* context = nullptr;
};

namespace {

// A context that cannot be made or started means the process has no memory
// left: there is nothing sensible to go on with.
void Start(EVP_MD_CTX* context) {
    if (context == nullptr || EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1) std::abort();
}

}  // namespace

Hasher::Hasher() : state_(std::make_unique<State>()) {
    state_->context = EVP_MD_CTX_new();
    Start(state_->context);
}

Hasher::~Hasher() { EVP_MD_CTX_free(state_->context); }

void Hasher::Update(std::string_view bytes) {
    if (!bytes.empty()) EVP_DigestUpdate(state_->context, bytes.data(), bytes.size());
}

Digest Hasher::Finish() {
    Digest digest{};
    unsigned int size = 0;
    EVP_DigestFinal_ex(state_->context, digest.data(), &size);
    Start(state_->context);
    return digest;
}

}  // namespace platform::sha256
