#pragma once

#include "platform/FieldList.hpp"
#include "platform/HashCombine.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace mavrelund {

// The plug-in input a send feeds instead of a bus: the insert on another track and which
// of its inputs (0 the main input, larger values side-chain inputs).
struct QVXPluginInputEndpoint {
    // `id` of the track that holds the insert.
    std::string ownerTrackID;
    // The insert's `sourceInstanceID`.
    std::string insertInstanceID;
    // The insert's `slot`.
    std::int64_t insertSlot = 0;
    std::int64_t inputIndex = 0;

    bool operator==(const QVXPluginInputEndpoint&) const = default;
};
MAVRELUND_FIELDS(QVXPluginInputEndpoint, ownerTrackID, insertInstanceID, insertSlot, inputIndex)

}  // namespace mavrelund

template <>
struct std::hash<mavrelund::QVXPluginInputEndpoint> {
    std::size_t operator()(const mavrelund::QVXPluginInputEndpoint& endpoint) const {
        std::size_t seed = 0;
        mavrelund::hashCombine(seed, endpoint.ownerTrackID);
        mavrelund::hashCombine(seed, endpoint.insertInstanceID);
        mavrelund::hashCombine(seed, endpoint.insertSlot);
        mavrelund::hashCombine(seed, endpoint.inputIndex);
        return seed;
    }
};
