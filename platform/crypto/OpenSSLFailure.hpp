#pragma once

namespace mavrelund {

// Throws `CryptoError::Kind::libraryFailure` for `operation`, with the reason the
// cryptography library queued for this thread, and clears that queue.
[[noreturn]] void throwOpenSSLFailure(const char* operation);

}  // namespace mavrelund
