#pragma once

#include "platform/Error.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

struct QVXBus;
struct QVXPoolFile;
struct QVXTrack;

// The counts of a converted session that the preflight report shows.
namespace RPPPreflightProjection {

struct Statistics {
    std::int64_t trackCount = 0;
    std::int64_t busCount = 0;
    std::int64_t clipCount = 0;
    std::int64_t fadeCount = 0;
    std::int64_t sendCount = 0;
    std::int64_t videoTrackCount = 0;
    std::int64_t videoClipCount = 0;
    std::int64_t videoFileCount = 0;
    std::int64_t audioFileCount = 0;
    // The latest clip end in seconds; none when no clip ends after 0 or the rate is unknown.
    std::optional<double> sessionLengthSeconds;

    Statistics() = default;
    Statistics(const std::vector<QVXTrack>& tracks, const std::vector<QVXBus>& buses,
               const std::vector<QVXPoolFile>& poolFiles, std::int64_t sampleRate);

    bool operator==(const Statistics&) const = default;
};

// Whether the text form of the track's kind is "video".
bool isVideoTrack(const QVXTrack& track);

}  // namespace RPPPreflightProjection

// The REAPER MIDI pool ownership is ambiguous, so nothing may be written. Carries the
// description of every offending report entry.
class RPPMIDIPoolIdentityError : public Error {
  public:
    enum class Case { ambiguousPool };

    explicit RPPMIDIPoolIdentityError(std::vector<std::string> diagnostics);

    Case errorCase() const { return Case::ambiguousPool; }
    const std::vector<std::string>& diagnostics() const { return diagnostics_; }
    // The fixed sentence, a line feed, then the diagnostics one per line.
    std::string errorDescription() const { return what(); }

  private:
    std::vector<std::string> diagnostics_;
};

}  // namespace mavrelund
