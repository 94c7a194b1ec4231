#pragma once

#include "core/carrier/QVXFileHop.hpp"
#include "platform/Bytes.hpp"

#include <filesystem>

namespace mavrelund {
struct QVXSession;
}  // namespace mavrelund

namespace mavrelund::QVXFileHop::detail {

// The hop's checks of a published carrier: read back, byte count and SHA-256 against
// `encoded`, decode, re-encode and compare byte for byte. Exposed so that tests can hand it
// carriers that differ from what was written. Any failure removes the carrier file first.
Result verifyPublished(const QVXSession& session, const Bytes& encoded,
                       const std::filesystem::path& destination, bool prettyPrinted);

}  // namespace mavrelund::QVXFileHop::detail
