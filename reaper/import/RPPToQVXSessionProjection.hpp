#pragma once

#include "core/model/QVXFrameRate.hpp"
#include "core/model/QVXSampleEncoding.hpp"
#include "core/model/QVXTimebaseMode.hpp"
#include "platform/Bytes.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mavrelund {

struct RPPPreflightReport;
struct RPPProject;

// The project-wide settings of a REAPER project as session values: timebase, sample-rate
// flags, recording format, frame rate, pan depth and the start timecode wrapped into a day.
namespace RPPToQVXSessionProjection {

struct Result {
    QVXTimebaseMode projectTimebaseMode = QVXTimebaseMode::time;
    std::int64_t sampleRate = 0;
    bool useProjectSampleRate = false;
    bool tempoChangesOnWholeSamples = false;
    std::optional<std::vector<double>> defaultPitchMode;
    std::optional<std::int64_t> bitDepth;
    std::optional<QVXSampleEncoding> sampleEncoding;
    QVXFrameRate frameRate;
    std::string frameRateLabel;
    std::optional<double> panDepthDB;
    // Absent at 00:00:00:00.
    std::optional<double> startTcSeconds;
    double wrappedStartSeconds = 0.0;
    std::optional<std::int64_t> barDisplayOffset;
    bool interleaved = true;

    bool operator==(const Result&) const = default;
};

// The settings of `project` with the session rate already decided. A start offset whose frame
// count is not finite or does not fit gives no start timecode and one warning in `report`.
Result project(const RPPProject& project, std::int64_t sampleRate, RPPPreflightReport& report);

// Bit depth and encoding of a recording configuration that begins with "wave".
std::optional<std::pair<std::int64_t, QVXSampleEncoding>> recordingFormat(
    const std::optional<Bytes>& configuration);

}  // namespace RPPToQVXSessionProjection

}  // namespace mavrelund
