#include "platform/crypto/Sha256.hpp"

#include "platform/crypto/OpenSSLFailure.hpp"
#include "platform/text/Hex.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace mavrelund {

namespace {

std::span<const std::uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

struct Sha256::Context {
    struct Free {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> md;
};

Sha256Digest Sha256::digest(std::span<const std::uint8_t> bytes) {
    Sha256Digest out{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != out.size()) {
        throwOpenSSLFailure("SHA-256 digest");
    }
    return out;
}

Sha256Digest Sha256::digest(std::string_view text) {
    return digest(asBytes(text));
}

std::string Sha256::hexDigest(std::span<const std::uint8_t> bytes) {
    return Hex::encode(digest(bytes));
}

std::string Sha256::hexDigest(std::string_view text) {
    return Hex::encode(digest(text));
}

Sha256::Sha256() : context_(std::make_unique<Context>()) {
    context_->md.reset(EVP_MD_CTX_new());
    if (!context_->md)
        throwOpenSSLFailure("SHA-256 context");
    if (EVP_DigestInit_ex(context_->md.get(), EVP_sha256(), nullptr) != 1)
        throwOpenSSLFailure("SHA-256 init");
}

Sha256::~Sha256() = default;
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;

void Sha256::update(std::span<const std::uint8_t> bytes) {
    if (!context_)
        throw std::logic_error("Sha256 used after move");
    if (bytes.empty())
        return;
    if (EVP_DigestUpdate(context_->md.get(), bytes.data(), bytes.size()) != 1) {
        throwOpenSSLFailure("SHA-256 update");
    }
}

void Sha256::update(std::string_view text) {
    update(asBytes(text));
}

Sha256Digest Sha256::finish() {
    if (!context_)
        throw std::logic_error("Sha256 used after move");
    Sha256Digest out{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context_->md.get(), out.data(), &length) != 1 || length != out.size()) {
        throwOpenSSLFailure("SHA-256 final");
    }
    if (EVP_DigestInit_ex(context_->md.get(), EVP_sha256(), nullptr) != 1)
        throwOpenSSLFailure("SHA-256 init");
    return out;
}

}  // namespace mavrelund
