#include "platform/crypto/Hmac.hpp"

#include "platform/crypto/OpenSSLFailure.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace mavrelund::Hmac {

Sha256Digest sha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message) {
    // The library takes a null key pointer as "no key"; an empty key must still be a key.
    static const std::uint8_t emptyKey = 0;
    const std::uint8_t* keyData = key.empty() ? &emptyKey : key.data();
    static const std::uint8_t emptyMessage = 0;
    const std::uint8_t* messageData = message.empty() ? &emptyMessage : message.data();

    Sha256Digest out{};
    std::size_t length = 0;
    if (EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, keyData, key.size(), messageData,
                  message.size(), out.data(), out.size(), &length) == nullptr ||
        length != out.size()) {
        throwOpenSSLFailure("HMAC-SHA-256");
    }
    return out;
}

Sha256Digest sha256(std::span<const std::uint8_t> key, std::string_view message) {
    return sha256(key, std::span<const std::uint8_t>(
                           reinterpret_cast<const std::uint8_t*>(message.data()), message.size()));
}

bool constantTimeEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    if (a.size() != b.size())
        return false;
    if (a.empty())
        return true;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace mavrelund::Hmac
