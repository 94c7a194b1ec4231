#pragma once

#include "core/model/QVXInsert.hpp"
#include "core/model/QVXSurroundSourceState.hpp"
#include "platform/EnumRaw.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// The 22 axes of a surround panner; each names the lane field of the same name. The order
// here is the axes' own, not the field order of QVXSurroundPan.
enum class QVXSurroundAxis {
    frontPan,
    rearPan,
    frontRear,
    divergenceFront,
    divergenceRear,
    divergenceFR,
    centerPercent,
    sidePercent,
    heightL,
    size,
    lfe,
    frontPanR,
    rearPanR,
    frontRearR,
    divergenceFrontR,
    divergenceRearR,
    divergenceFRR,
    centerPercentR,
    sidePercentR,
    heightR,
    sizeR,
    lfeR,
};
MAVRELUND_ENUM_RAW(QVXSurroundAxis, {QVXSurroundAxis::frontPan, "frontPan"},
                   {QVXSurroundAxis::rearPan, "rearPan"}, {QVXSurroundAxis::frontRear, "frontRear"},
                   {QVXSurroundAxis::divergenceFront, "divergenceFront"},
                   {QVXSurroundAxis::divergenceRear, "divergenceRear"},
                   {QVXSurroundAxis::divergenceFR, "divergenceFR"},
                   {QVXSurroundAxis::centerPercent, "centerPercent"},
                   {QVXSurroundAxis::sidePercent, "sidePercent"},
                   {QVXSurroundAxis::heightL, "heightL"}, {QVXSurroundAxis::size, "size"},
                   {QVXSurroundAxis::lfe, "lfe"}, {QVXSurroundAxis::frontPanR, "frontPanR"},
                   {QVXSurroundAxis::rearPanR, "rearPanR"},
                   {QVXSurroundAxis::frontRearR, "frontRearR"},
                   {QVXSurroundAxis::divergenceFrontR, "divergenceFrontR"},
                   {QVXSurroundAxis::divergenceRearR, "divergenceRearR"},
                   {QVXSurroundAxis::divergenceFRR, "divergenceFRR"},
                   {QVXSurroundAxis::centerPercentR, "centerPercentR"},
                   {QVXSurroundAxis::sidePercentR, "sidePercentR"},
                   {QVXSurroundAxis::heightR, "heightR"}, {QVXSurroundAxis::sizeR, "sizeR"},
                   {QVXSurroundAxis::lfeR, "lfeR"})

// Whether an axis's automation is switched on in the source, and its saved control value.
struct QVXSurroundAutomationControl {
    bool active = false;
    // Independent of the axis's lane; finite when present.
    std::optional<double> saved;

    bool operator==(const QVXSurroundAutomationControl&) const = default;
};
MAVRELUND_FIELDS(QVXSurroundAutomationControl, active, saved)

enum class QVXLinkedStereoControlAxis { centerX, centerY, rotation, width };
MAVRELUND_ENUM_RAW(QVXLinkedStereoControlAxis, {QVXLinkedStereoControlAxis::centerX, "centerX"},
                   {QVXLinkedStereoControlAxis::centerY, "centerY"},
                   {QVXLinkedStereoControlAxis::rotation, "rotation"},
                   {QVXLinkedStereoControlAxis::width, "width"})

struct QVXLinkedStereoControlPoint {
    std::int64_t position = 0;
    double value = 0.0;

    bool operator==(const QVXLinkedStereoControlPoint&) const = default;
};
MAVRELUND_FIELDS(QVXLinkedStereoControlPoint, position, value)

struct QVXLinkedStereoControlLane {
    double saved = 0.0;
    bool active = false;
    std::vector<QVXLinkedStereoControlPoint> points;

    bool operator==(const QVXLinkedStereoControlLane&) const = default;
};
MAVRELUND_FIELDS(QVXLinkedStereoControlLane, saved, active, points)

// The four linked controls of a stereo source, with the digest of the projection that made
// them.
struct QVXLinkedStereoControls {
    // Lowercase hexadecimal SHA-256, 64 characters.
    std::string projectionSHA256;
    // A valid one has all four axes.
    std::map<QVXLinkedStereoControlAxis, QVXLinkedStereoControlLane> controls;

    bool operator==(const QVXLinkedStereoControls&) const = default;
};
MAVRELUND_FIELDS(QVXLinkedStereoControls, projectionSHA256, controls)

// The surround panner of a track or a send, with where it came from so that a target of the
// same family can restore the source's own panner. An absent lane and an empty lane differ.
struct QVXSurroundPan {
    // A point of an integer lane; the scale of `value` is set per panner family.
    struct LanePoint {
        std::int64_t pos = 0;
        std::int64_t value = 0;
        std::int64_t shape = 0;

        bool operator==(const LanePoint&) const = default;
    };
    // A point of an LFE level lane.
    struct LFEPoint {
        std::int64_t pos = 0;
        double dB = 0.0;
        std::int64_t shape = 0;

        bool operator==(const LFEPoint&) const = default;
    };
    using Lane = std::optional<std::vector<LanePoint>>;
    using LFELane = std::optional<std::vector<LFEPoint>>;

    std::optional<std::int64_t> sourceFXSlot;
    // Track panners only, like `outputFormat` and `sourceProjectionSHA256`.
    std::optional<QVXInsert> sourceCarrier;
    std::optional<std::string> outputFormat;
    std::optional<std::string> sourceProjectionSHA256;
    std::optional<QVXSurroundSourceState> sourceState;
    bool isStereo = false;
    std::optional<QVXLinkedStereoControls> linkedStereoControls;
    std::map<QVXSurroundAxis, QVXSurroundAutomationControl> automationControls;
    std::optional<double> panDepthDB;
    Lane frontPan;
    Lane rearPan;
    Lane frontRear;
    Lane divergenceFront;
    Lane divergenceRear;
    Lane divergenceFR;
    Lane centerPercent;
    LFELane lfe;
    Lane frontPanR;
    Lane rearPanR;
    Lane frontRearR;
    Lane divergenceFrontR;
    Lane divergenceRearR;
    Lane divergenceFRR;
    Lane centerPercentR;
    LFELane lfeR;
    Lane sidePercent;
    Lane sidePercentR;
    Lane size;
    Lane sizeR;
    Lane heightL;
    Lane heightR;

    bool operator==(const QVXSurroundPan&) const = default;
};
MAVRELUND_FIELDS(QVXSurroundPan::LanePoint, pos, value, shape)
MAVRELUND_FIELDS(QVXSurroundPan::LFEPoint, pos, dB, shape)
MAVRELUND_FIELDS(QVXSurroundPan, sourceFXSlot, sourceCarrier, outputFormat, sourceProjectionSHA256,
                 sourceState, isStereo, linkedStereoControls, automationControls, panDepthDB,
                 frontPan, rearPan, frontRear, divergenceFront, divergenceRear, divergenceFR,
                 centerPercent, lfe, frontPanR, rearPanR, frontRearR, divergenceFrontR,
                 divergenceRearR, divergenceFRR, centerPercentR, lfeR, sidePercent, sidePercentR,
                 size, sizeR, heightL, heightR)

}  // namespace mavrelund
