#pragma once

#include "platform/EnumRaw.hpp"
#include "platform/FieldList.hpp"

#include <set>

namespace mavrelund {

// The mixer automation lanes of a track or send. A send has no midiVolume lane.
enum class QVXAutomationLaneKind { volume, pan, panR, mute, midiVolume };
MAVRELUND_ENUM_RAW(QVXAutomationLaneKind, {QVXAutomationLaneKind::volume, "volume"},
                   {QVXAutomationLaneKind::pan, "pan"}, {QVXAutomationLaneKind::panR, "panR"},
                   {QVXAutomationLaneKind::mute, "mute"},
                   {QVXAutomationLaneKind::midiVolume, "midiVolume"})

// The lanes of a track or send that exist in the source but are switched off, so that their
// static values apply. Owners hold it optionally: absent means every lane plays.
struct QVXInactiveAutomation {
    std::set<QVXAutomationLaneKind> lanes;

    bool operator==(const QVXInactiveAutomation&) const = default;
};
MAVRELUND_FIELDS(QVXInactiveAutomation, lanes)

}  // namespace mavrelund
