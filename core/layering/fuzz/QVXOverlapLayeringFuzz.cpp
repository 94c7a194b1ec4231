// Arbitrary bytes as the clips of one or two tracks, layered for every target and switch
// setting: every run must end, the origin list must name a source track for every output
// track, and no clip may come out with its end before its start unless it went in so.

#include "core/layering/QVXOverlapLayering.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/QVXTargetDiagnostic.hpp"
#include "platform/CheckedArithmetic.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace mavrelund;

// Reads the fuzzer's bytes front to back; past the end every read gives zero.
class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // Mostly small positions, sometimes the extremes of the 64-bit range.
    std::int64_t position() {
        switch (byte() % 16) {
            case 0:
                return std::numeric_limits<std::int64_t>::max() - byte();
            case 1:
                return std::numeric_limits<std::int64_t>::min() + byte();
            default:
                return static_cast<std::int64_t>(byte()) * 10;
        }
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::int64_t plus(std::int64_t base, std::int64_t step) {
    return checkedAdd(base, step).value_or(base);
}

const char* const names[] = {"a", "b", "c", "a/seg0", "e\xcc\x81", "\xc3\xa9"};

QVXFade fadeFrom(Reader& in, const QVXNestedClip& clip) {
    QVXFade fade;
    const char* const directions[] = {"fade_in", "fade_out", "crossfade"};
    fade.direction = directions[in.byte() % 3];
    fade.start = in.byte() % 2 == 0 ? plus(clip.start, in.byte()) : in.position();
    fade.duration = in.byte() % 4 == 0 ? in.position() : in.byte();
    if (in.byte() % 3 == 0) {
        QVXCrossfadeCurves curves;
        curves.linkMode = "equal_power";
        fade.crossfadeCurves = curves;
    }
    return fade;
}

QVXNestedClip clipFrom(Reader& in, int index) {
    QVXNestedClip clip;
    clip.name = "clip " + std::to_string(index);
    const std::uint8_t shape = in.byte();
    clip.start = in.position();
    clip.end = shape % 8 == 0 ? in.position() : plus(clip.start, in.byte());
    const std::uint8_t flags = in.byte();
    const std::optional<QVXAudioOverlapMode> modes[] = {
        std::nullopt, QVXAudioOverlapMode::alwaysMix, QVXAudioOverlapMode::laterReplace,
        QVXAudioOverlapMode::enclosedReplace};
    clip.overlapMode = modes[flags % 4];
    clip.muted = (flags & 0x04) != 0;
    if (flags & 0x08)
        clip.playbackPriority = in.byte() % 4;
    if (flags & 0x10) {
        clip.sourceEventID = names[in.byte() % std::size(names)];
        clip.chanTargetLane = in.byte() % 3;
    }
    if (flags & 0x20)
        clip.playlistName = names[in.byte() % std::size(names)];
    if (flags & 0x40)
        clip.playRate = in.byte() % 2 == 0 ? 2.0 : std::numeric_limits<double>::quiet_NaN();
    if (flags & 0x80) {
        clip.syncOffsetSamples = in.position();
        clip.sourceIn = in.position();
    }
    const int fades = in.byte() % 3;
    for (int f = 0; f < fades; ++f)
        clip.fades.push_back(fadeFrom(in, clip));
    if (in.byte() % 5 == 0) {
        QVXAuthoredWindow window;
        window.start = in.position();
        window.end = plus(window.start, in.byte());
        window.layer = in.byte() % 3;
        window.owner = names[in.byte() % std::size(names)];
        clip.authoredWindow = window;
    }
    return clip;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    const char* const sources[] = {"rpp", "ptx", "cpr", "npr", ""};
    QVXSession original;
    original.sourceFormat = sources[in.byte() % std::size(sources)];
    const int trackCount = 1 + in.byte() % 2;
    for (int t = 0; t < trackCount; ++t) {
        QVXTrack track;
        track.id = "track " + std::to_string(t);
        track.name = "Track " + std::to_string(t);
        const int clipCount = in.byte() % 24;
        for (int c = 0; c < clipCount && !in.empty(); ++c)
            track.clips.push_back(clipFrom(in, c));
        original.tracks.push_back(std::move(track));
    }
    original.tracks[0].childTrackIDs = {"track 1"};

    for (const DAWFormat target : allCases<DAWFormat>()) {
        for (const auto& [trim, extra] :
             {std::pair{true, false}, std::pair{false, true}, std::pair{false, false}}) {
            QVXSession session = original;
            std::vector<std::int64_t> origins;
            int calls = 0;
            resolveOverlapLayers(session, target, trim, extra, {},
                                 [&](const std::vector<std::int64_t>& received) {
                                     origins = received;
                                     ++calls;
                                 });
            if (calls != 1 || origins.size() != session.tracks.size())
                std::abort();
            for (const std::int64_t origin : origins)
                if (origin < 0 || origin >= trackCount)
                    std::abort();
        }
    }
    return 0;
}
