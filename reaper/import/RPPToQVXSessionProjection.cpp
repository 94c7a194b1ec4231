#include "reaper/import/RPPToQVXSessionProjection.hpp"

#include "catalog/preflight/RPPPreflightReport.hpp"
#include "reaper/import/RPPToQVXTimeline.hpp"
#include "reaper/read/RPPNumericDomain.hpp"
#include "reaper/read/RPPProject.hpp"

#include <algorithm>
#include <cmath>

namespace mavrelund::RPPToQVXSessionProjection {

namespace {

QVXTimebaseMode timebase(std::optional<std::int64_t> lockMode) {
    switch (lockMode.value_or(0)) {
        case -1:
            return QVXTimebaseMode::inherit;
        case 1:
            return QVXTimebaseMode::beatsPositionLengthRate;
        case 2:
            return QVXTimebaseMode::beatsPositionOnly;
        default:
            return QVXTimebaseMode::time;
    }
}

// The wrapped timecode frame of `start` frames: taken into one day (less the dropped numbers
// of a drop-frame day), then numbered as drop-frame timecode when `drop` is set. Every value
// here is below a few million, so nothing overflows.
std::int64_t timecodeFrame(std::int64_t start, std::int64_t fps, bool drop) {
    const std::int64_t day = fps * 86400 - (drop ? 2592 : 0);
    std::int64_t frame = start % day;
    if (frame < 0)
        frame += day;
    if (drop) {
        const std::int64_t perTenMinutes = fps * 600 - 18;
        std::int64_t extra = 18 * (frame / perTenMinutes);
        const std::int64_t rest = frame % perTenMinutes;
        if (rest > 1)
            extra += 2 * ((rest - 2) / (fps * 60 - 2));
        frame += extra;
    }
    return frame;
}

}  // namespace

std::optional<std::pair<std::int64_t, QVXSampleEncoding>> recordingFormat(
    const std::optional<Bytes>& configuration) {
    if (!configuration || configuration->size() < 5)
        return std::nullopt;
    const Bytes& bytes = *configuration;
    if (bytes[0] != 0x77 || bytes[1] != 0x61 || bytes[2] != 0x76 || bytes[3] != 0x65)
        return std::nullopt;
    switch (bytes[4]) {
        case 8:
        case 16:
        case 24:
            return std::pair{std::int64_t{bytes[4]}, QVXSampleEncoding::integer};
        case 32:
        case 64:
            return std::pair{std::int64_t{bytes[4]}, QVXSampleEncoding::floatingPoint};
        case 33:
            return std::pair{std::int64_t{32}, QVXSampleEncoding::integer};
        default:
            return std::nullopt;
    }
}

Result project(const RPPProject& project, std::int64_t sampleRate, RPPPreflightReport& report) {
    Result result;
    result.projectTimebaseMode = timebase(project.timeLockMode);

    result.frameRateLabel = RPPToQVXAdapter::frameRateLabel(
        project.frameRatePreset, project.frameRateLiteralFPS, project.frameRateModeFlag);
    result.frameRate =
        QVXFrameRate::fromCode(result.frameRateLabel).value_or(QVXFrameRate{24, 1, false});

    // The nominal rate of a known rate is between 24 and 120; the fallback 24/1 is one too.
    const std::int64_t fps = std::max<std::int64_t>(
        1, RPPNumericDomain::roundedInteger(static_cast<double>(result.frameRate.num) /
                                            static_cast<double>(result.frameRate.den))
               .value_or(1));
    const double k = result.frameRate.den == 1001 ? 0.999 : 1.0;
    const std::optional<std::int64_t> start =
        RPPNumericDomain::roundedInteger(project.projOffs * static_cast<double>(fps) * k);
    if (start) {
        const std::int64_t frame = timecodeFrame(*start, fps, result.frameRate.drop);
        result.wrappedStartSeconds = static_cast<double>(frame) / static_cast<double>(fps);
        if (frame >= 1)
            result.startTcSeconds = result.wrappedStartSeconds;
    } else {
        const std::string message =
            "The project start offset could not be read as a timecode; the session starts at "
            "00:00:00:00.";
        report.entries.emplace_back(RPPPreflightReport::Entry::Severity::warn,
                                    "Session start timecode", std::nullopt, std::nullopt,
                                    std::nullopt, message, "source.sectionOmitted", message,
                                    "Project start offset");
    }

    if (const auto format = recordingFormat(project.recordingConfig)) {
        result.bitDepth = format->first;
        result.sampleEncoding = format->second;
    } else if (!project.recordingConfig && !project.recordingConfigPresent) {
        result.bitDepth = 24;
    }

    if (project.panLaw > 0 && std::isfinite(project.panLaw))
        result.panDepthDB = 20.0 * std::log10(project.panLaw);
    if (project.projMeasOffs != 0)
        result.barDisplayOffset = project.projMeasOffs;
    result.sampleRate = sampleRate;
    result.useProjectSampleRate = project.useProjectSampleRate;
    result.tempoChangesOnWholeSamples = project.tempoChangesOnWholeSamples;
    result.defaultPitchMode = project.defaultPitchMode;
    result.interleaved = true;
    return result;
}

}  // namespace mavrelund::RPPToQVXSessionProjection
