#pragma once

#include "core/messages/QVXInsertOccurrence.hpp"
#include "platform/FieldList.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace mavrelund {

// Names one plug-in insert by the `id` of its track; same identity rule as
// QVXInsertOccurrence, with the track id in place of the track ordinal.
struct QVXInsertReportOwner {
    std::string trackID;
    std::int64_t slot = 0;
    std::optional<std::string> sourceInstanceID;
    std::string nativeIdentity;

    // The owner of `occurrence` on the track `trackID`; the track ordinal is not kept.
    static QVXInsertReportOwner of(std::string trackID, const QVXInsertOccurrence& occurrence);

    bool operator==(const QVXInsertReportOwner& other) const;
    std::size_t hashValue() const;
};
MAVRELUND_FIELDS(QVXInsertReportOwner, trackID, slot, sourceInstanceID, nativeIdentity)

}  // namespace mavrelund

template <>
struct std::hash<mavrelund::QVXInsertReportOwner> {
    std::size_t operator()(const mavrelund::QVXInsertReportOwner& value) const {
        return value.hashValue();
    }
};
