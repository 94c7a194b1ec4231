#include "core/validation/QVXModelValidation.hpp"

#include "core/validation/QVXValidationSupport.hpp"
#include "platform/HashCombine.hpp"

#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mavrelund::QVXModelValidation {
namespace {

const std::string crossfadeDirection = "crossfade";

// A JSON path kept as a chain of steps and written out only when a problem is reported, so
// that deeply nested material members cost one short step per level rather than a copy of
// the whole path.
struct PathStep {
    std::shared_ptr<const PathStep> parent;
    std::string text;
};
using Path = std::shared_ptr<const PathStep>;

Path extend(Path parent, std::string text) {
    return std::make_shared<const PathStep>(PathStep{std::move(parent), std::move(text)});
}

std::string render(const Path& path) {
    std::vector<const std::string*> steps;
    std::size_t length = 0;
    for (const PathStep* step = path.get(); step != nullptr; step = step->parent.get()) {
        steps.push_back(&step->text);
        length += step->text.size();
    }
    std::string text;
    text.reserve(length);
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
        text += **step;
    return text;
}

std::string indexStep(std::size_t index) {
    return elementPath("", index);
}

// One list of clips still to be examined. A list of one clip that stands alone (a pool
// clip's clip, a take's clip) is addressed by its own path rather than by an index.
struct ClipList {
    std::span<const QVXNestedClip> clips;
    Path path;
    bool isSingleClip = false;

    Path clipPath(std::size_t k) const { return isSingleClip ? path : extend(path, indexStep(k)); }
};

bool carriesCrossfadeData(std::span<const QVXNestedClip> clips) {
    for (const QVXNestedClip& clip : clips) {
        for (const QVXFade& fade : clip.fades) {
            if (fade.crossfadeSide || fade.steinbergCrossfadeFlags)
                return true;
        }
    }
    return false;
}

// Flags of the first copy of each native crossfade seen in the list; an absent value
// stands for a copy without flags.
using CopyTable = std::unordered_map<NativeFadeIdentity, std::optional<std::uint64_t>>;

void validateFades(const QVXNestedClip& clip, const ClipList& list, std::size_t k,
                   CopyTable& copies) {
    const auto fail = [&](std::size_t m, std::string_view member, std::string reason) {
        failInvalid(
            memberPath(elementPath(memberPath(render(list.clipPath(k)), "fades"), m), member),
            std::move(reason));
    };
    for (std::size_t m = 0; m < clip.fades.size(); ++m) {
        const QVXFade& fade = clip.fades[m];
        const bool isCrossfade = fade.direction == crossfadeDirection;
        if (fade.crossfadeSide && !isCrossfade)
            fail(m, "crossfadeSide", "requires a crossfade owner");
        if (fade.steinbergCrossfadeFlags && !isCrossfade)
            fail(m, "steinbergCrossfadeFlags", "requires a crossfade owner");
        if (!isCrossfade || fade.sourceIndex < 0)
            continue;
        const NativeFadeIdentity identity{fade.sourceIndex, fade.start, fade.duration,
                                          clip.playlistName, clip.chanTargetLane};
        const auto [entry, isFirstCopy] =
            copies.try_emplace(identity, fade.steinbergCrossfadeFlags);
        if (!isFirstCopy && entry->second != fade.steinbergCrossfadeFlags) {
            fail(m, "steinbergCrossfadeFlags",
                 "identified crossfade copies disagree on native editing state");
        }
    }
}

}  // namespace

void validateCrossfadeOwners(const QVXSession& session) {
    // Nested lists (material members, take clips) go on an explicit stack, so that deeply
    // nested clips from a hostile document cannot exhaust the call stack.
    std::vector<ClipList> work;
    const Path poolClips = extend(nullptr, "$.session.poolClips");
    for (std::size_t i = 0; i < session.poolClips.size(); ++i) {
        work.push_back({std::span<const QVXNestedClip>(&session.poolClips[i].clip, 1),
                        extend(poolClips, indexStep(i) + ".clip"), true});
    }
    const Path tracks = extend(nullptr, "$.session.tracks");
    for (std::size_t t = 0; t < session.tracks.size(); ++t) {
        const QVXTrack& track = session.tracks[t];
        const Path q = extend(tracks, indexStep(t));
        work.push_back({track.clips, extend(q, ".clips"), false});
        for (std::size_t p = 0; p < track.playlists.size(); ++p) {
            work.push_back({track.playlists[p].clips,
                            extend(q, elementPath(".playlists", p) + ".clips"), false});
        }
        if (!track.alternatives)
            continue;
        for (std::size_t j = 0; j < track.alternatives->audio.size(); ++j) {
            work.push_back({track.alternatives->audio[j].clips,
                            extend(q, elementPath(".alternatives.audio", j) + ".clips"), false});
        }
    }

    while (!work.empty()) {
        const ClipList list = std::move(work.back());
        work.pop_back();
        const bool checkFades = carriesCrossfadeData(list.clips);
        CopyTable copies;
        for (std::size_t k = 0; k < list.clips.size(); ++k) {
            const QVXNestedClip& clip = list.clips[k];
            if (!clip.materialMembers.empty())
                work.push_back(
                    {clip.materialMembers, extend(list.clipPath(k), ".materialMembers"), false});
            if (clip.alternatives) {
                const Path c = list.clipPath(k);
                const std::vector<QVXTake>& takes = clip.alternatives->takes;
                for (std::size_t j = 0; j < takes.size(); ++j) {
                    work.push_back({std::span<const QVXNestedClip>(&takes[j].clip.get(), 1),
                                    extend(c, elementPath(".alternatives.takes", j) + ".clip"),
                                    true});
                }
            }
            if (checkFades)
                validateFades(clip, list, k, copies);
        }
    }
}

}  // namespace mavrelund::QVXModelValidation

std::size_t std::hash<mavrelund::QVXModelValidation::NativeFadeIdentity>::operator()(
    const mavrelund::QVXModelValidation::NativeFadeIdentity& identity) const noexcept {
    std::size_t seed = 0;
    mavrelund::hashCombine(seed, identity.sourceIndex);
    mavrelund::hashCombine(seed, identity.start);
    mavrelund::hashCombine(seed, identity.duration);
    mavrelund::hashCombine(seed, identity.playlist.has_value());
    if (identity.playlist)
        mavrelund::hashCombine(seed, *identity.playlist);
    mavrelund::hashCombine(seed, identity.plane.has_value());
    if (identity.plane)
        mavrelund::hashCombine(seed, *identity.plane);
    return seed;
}
