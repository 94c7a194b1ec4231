#include "platform/crypto/CryptoError.hpp"

#include "platform/crypto/OpenSSLFailure.hpp"

#include <openssl/err.h>

#include <utility>

namespace mavrelund {

namespace {

std::string messageFor(CryptoError::Kind kind, const std::string& detail) {
    switch (kind) {
        case CryptoError::Kind::libraryFailure:
            return "cryptography library failure: " + detail;
    }
    return "cryptography failure";
}

}  // namespace

CryptoError::CryptoError(Kind kind, std::string detail)
    : Error(messageFor(kind, detail)), kind_(kind), detail_(std::move(detail)) {}

void throwOpenSSLFailure(const char* operation) {
    std::string detail(operation);
    if (const unsigned long code = ERR_get_error(); code != 0) {
        char reason[256] = {};
        ERR_error_string_n(code, reason, sizeof reason);
        detail += ": ";
        detail += reason;
    }
    ERR_clear_error();
    throw CryptoError(CryptoError::Kind::libraryFailure, detail);
}

}  // namespace mavrelund
