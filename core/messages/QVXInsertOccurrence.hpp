#pragma once

#include "platform/FieldList.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace mavrelund {

// Names one plug-in insert of a session by the ordinal of its track, so that readers,
// targets, notices, messages and report rows agree on which insert they mean.
//
// Identity: equal track parts and slots, and then either both carry a source instance
// identifier and those are equal, or neither carries one and the native identities are
// equal. The native identity is not compared when both have an instance identifier.
struct QVXInsertOccurrence {
    std::optional<std::int64_t> trackOrdinal;
    std::int64_t slot = 0;
    std::optional<std::string> sourceInstanceID;
    std::string nativeIdentity;

    bool operator==(const QVXInsertOccurrence& other) const;
    std::size_t hashValue() const;
};
MAVRELUND_FIELDS(QVXInsertOccurrence, trackOrdinal, slot, sourceInstanceID, nativeIdentity)

}  // namespace mavrelund

template <>
struct std::hash<mavrelund::QVXInsertOccurrence> {
    std::size_t operator()(const mavrelund::QVXInsertOccurrence& value) const {
        return value.hashValue();
    }
};
