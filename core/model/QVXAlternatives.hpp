#pragma once

#include "core/model/QVXTimebaseMode.hpp"
#include "platform/EnumRaw.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace mavrelund {

// Whether an alternative's identity is the source's own or made up by the reader.
enum class QVXIdentityOrigin { native, synthesized };
MAVRELUND_ENUM_RAW(QVXIdentityOrigin, {QVXIdentityOrigin::native, "native"},
                   {QVXIdentityOrigin::synthesized, "synthesized"})

// The identity of one alternative (take, version or lane) of a track.
struct QVXAlternativeIdentity {
    // Unique among the identities of one track; payloads and lane sets refer to it.
    std::string id;
    // May be empty; display names are then made up from the position.
    std::string name;
    QVXIdentityOrigin origin = QVXIdentityOrigin::native;
    std::optional<std::string> sourceToken;
    std::optional<std::string> activationGroup;

    bool operator==(const QVXAlternativeIdentity&) const = default;
};
MAVRELUND_FIELDS(QVXAlternativeIdentity, id, name, origin, sourceToken, activationGroup)

// The material of one alternative for one kind of clip (audio, MIDI or video).
template <class Clip>
struct QVXAlternativePayload {
    // The `id` of the identity the material belongs to.
    std::string identityID;
    std::vector<Clip> clips;
    // Absent or inherit: the track's mode applies.
    std::optional<QVXTimebaseMode> timebaseMode;

    bool operator==(const QVXAlternativePayload&) const = default;
};

template <class Clip>
constexpr std::true_type mavrelundDeclaresFields(const QVXAlternativePayload<Clip>*) {
    return {};
}
template <class Clip, class Tag, class Use>
constexpr decltype(auto) mavrelundWithFields(const QVXAlternativePayload<Clip>*, Tag, Use& use) {
    using Record = QVXAlternativePayload<Clip>;
    return use(makeField("identityID", &Record::identityID), makeField("clips", &Record::clips),
               makeField("timebaseMode", &Record::timebaseMode));
}

// Which alternatives of a track play: exactly one, by its position among the identities,
// or a set of lanes by their ids (possibly none).
struct QVXAlternativePlayback {
    struct Single {
        // Written as constructors: a nested default member initialiser would keep the
        // variant below from being default-constructible.
        Single() : activeIndex(0) {}
        explicit Single(std::int64_t activeIndex) : activeIndex(activeIndex) {}
        std::int64_t activeIndex;
        bool operator==(const Single&) const = default;
    };
    struct LaneSet {
        std::vector<std::string> playingIDs;
        bool operator==(const LaneSet&) const = default;
    };

    // single(0) until a reader says otherwise.
    std::variant<Single, LaneSet> value;

    static QVXAlternativePlayback single(std::int64_t activeIndex) { return {Single{activeIndex}}; }
    static QVXAlternativePlayback laneSet(std::vector<std::string> playingIDs) {
        return {LaneSet{std::move(playingIDs)}};
    }

    bool operator==(const QVXAlternativePlayback&) const = default;
};

}  // namespace mavrelund
