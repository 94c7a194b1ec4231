#pragma once

#include "platform/FieldList.hpp"

#include <cstdint>
#include <map>
#include <string>

namespace mavrelund {

// What the target writers can express about channel layouts.
struct PluginTargetCapabilities {
    // The pair of stem bytes the Pro Tools writer records for an AAX insert of one width.
    struct Stem {
        std::uint8_t header = 0;
        std::uint8_t tail = 0;

        bool operator==(const Stem&) const = default;
    };

    // By channel count; its keys are the supported AAX widths.
    std::map<std::int64_t, Stem> aaxMakerStems;
    // Track-format name to channel count: the speaker arrangements the Cubase/Nuendo writer
    // can express.
    std::map<std::string, std::int64_t> steinbergSpeakerSets;

    bool operator==(const PluginTargetCapabilities&) const = default;
};
MAVRELUND_FIELDS(PluginTargetCapabilities::Stem, header, tail)
MAVRELUND_FIELDS(PluginTargetCapabilities, aaxMakerStems, steinbergSpeakerSets)

}  // namespace mavrelund
