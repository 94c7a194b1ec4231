#pragma once

#include "core/model/AudioFileInfo.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mavrelund {

struct QVXPoolFile;
struct QVXSession;
struct RPPItem;
struct RPPProject;
struct RPPTrack;

// The facts of a REAPER import that come from the media files rather than the project text:
// the session rate when the project leaves it open, the audio facts of pool files and the
// channels an item's source holds. Media files are outside input: a file that is missing or
// cannot be read only leaves a fact unknown.
namespace RPPToQVXAdapter {

struct SessionSampleRateDecision {
    std::int64_t sampleRate = 0;
    bool fromFiles = false;
    // (resolved path, probed rate) of each distinct path that probed, in discovery order.
    std::vector<std::pair<std::string, std::int64_t>> probes;

    bool operator==(const SessionSampleRateDecision&) const = default;
};

SessionSampleRateDecision decideSessionSampleRate(const RPPProject& project,
                                                  const std::optional<std::string>& projectFolder);

// Writes the probed facts of every readable audio pool file onto it.
void refreshPoolAudioFacts(QVXSession& session);

// The file's sample rate and its length in file samples: from its cached facts, its hints,
// or a fresh probe that passes the validity checks; none otherwise.
std::optional<std::int64_t> poolFileSampleRate(const QVXPoolFile& file);
std::optional<std::int64_t> poolFileLengthSamples(const QVXPoolFile& file);

// The header probe's facts of the file at `path` (through its cache); none when it fails.
std::optional<AudioFileInfo> probedAudioInfo(const std::string& path);

// Fills the audio probe's cache for each existing file of the set; failures are ignored.
void prewarmAudioProbes(const std::set<std::string>& paths);

// The resolved source paths of all timeline items with a source file.
std::set<std::string> timelineSourcePaths(const RPPProject& project,
                                          const std::optional<std::string>& projectFolder);

// The channels of the item's source file: the header probe's count, else the media tool's
// (ffprobe on this platform), else none. None for an empty source or a missing file.
std::optional<std::int64_t> itemSourceChannels(const RPPItem& item,
                                               const std::optional<std::string>& projectFolder);
std::optional<std::int64_t> sourceFileChannels(const std::string& sourceFile,
                                               const std::optional<std::string>& projectFolder);

// The channels an item plays through its channel mode: mono modes play one source channel,
// pair modes two, the normal modes the whole source. A known source count is capped by the
// mode; an unknown one counts as the mode's width, and as unknown in a normal mode.
// `trackChannels` and `ignoreFacts` concern the channel facts of a WAV's iXML, which this
// build does not read: the normal modes play the whole source.
std::optional<std::int64_t> itemPlayedChannels(const RPPItem& item,
                                               const std::optional<std::string>& projectFolder,
                                               std::int64_t trackChannels, bool ignoreFacts);

// The channel count of the track's own format (its NCHAN and pan mode).
std::int64_t trackNominalChannels(const RPPTrack& track);

// The format names of the channels the track's audio items (and their takes) play.
std::set<std::string> trackSourceFormats(const RPPTrack& track,
                                         const std::optional<std::string>& projectFolder);

// The played channels of the first item whose source can be counted; none without one.
std::optional<std::int64_t> trackFirstSourceChannels(
    const RPPTrack& track, const std::optional<std::string>& projectFolder);

// Whether some item's source exists and can be counted.
bool trackHasReadableAudio(const RPPTrack& track, const std::optional<std::string>& projectFolder);

// Whether every audio item (and every take of a multi-take item) plays exactly one channel;
// false for a track without audio items.
bool trackAudioIsMono(const RPPTrack& track, const std::optional<std::string>& projectFolder);

// The highest source channel a channel mode reads; 0 when it reads the source whole.
std::int64_t channelModeHighestChannel(std::int64_t channelMode);

// The rate pairs that differ from the session's, in their order.
std::vector<std::pair<std::string, std::int64_t>> filesOffSessionRate(
    const std::vector<std::pair<std::string, std::int64_t>>& files, std::int64_t sessionRate);

// The canonical channel-format name of a channel count, after normalising the count.
std::string channelFormatName(std::int64_t channelCount);

}  // namespace RPPToQVXAdapter

}  // namespace mavrelund
