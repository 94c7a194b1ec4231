#include "core/automation/QVXInactiveAutomationMerge.hpp"

#include "core/model/QVXSend.hpp"
#include "core/model/QVXTrack.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace mavrelund {
namespace {

// Point fields compared as doubles, as the readers compare them; a NaN never matches.
std::vector<double> comparable(const QVXVolumePoint& p) {
    return {static_cast<double>(p.pos), p.dB, static_cast<double>(p.shape)};
}
std::vector<double> comparable(const QVXMutePoint& p) {
    return {static_cast<double>(p.pos), p.muted ? 1.0 : 0.0};
}
std::vector<double> comparable(const QVXPanPoint& p) {
    return {static_cast<double>(p.pos), static_cast<double>(p.pan), static_cast<double>(p.shape)};
}

template <class Point>
bool lanesEqual(const std::optional<std::vector<Point>>& a,
                const std::optional<std::vector<Point>>& b) {
    static const std::vector<Point> none;
    const std::vector<Point>& left = a ? *a : none;
    const std::vector<Point>& right = b ? *b : none;
    if (left.size() != right.size())
        return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        const std::vector<double> x = comparable(left[i]);
        const std::vector<double> y = comparable(right[i]);
        for (std::size_t k = 0; k < x.size(); ++k) {
            if (!(x[k] == y[k]))
                return false;
        }
    }
    return true;
}

template <class Point>
bool isEmpty(const std::optional<std::vector<Point>>& lane) {
    return !lane || lane->empty();
}

// A single point at position 0: nothing but a static value.
template <class Point>
bool isFlat(const std::optional<std::vector<Point>>& lane) {
    return lane && lane->size() == 1 && lane->front().pos == 0;
}

// Decides one lane; returns whether it is marked, replacing `result` by the full lane then.
template <class Point>
bool mergeLane(std::optional<std::vector<Point>>& result,
               const std::optional<std::vector<Point>>& full, QVXAutomationLaneKind kind,
               const std::set<QVXAutomationLaneKind>& explicitlyInactive) {
    if (isEmpty(full))
        return false;
    if (!isEmpty(result) && !isFlat(result))
        return false;
    if (!explicitlyInactive.contains(kind) && lanesEqual(result, full))
        return false;
    return true;
}

// The merge of the four lanes shared by tracks and sends. `Owner` is QVXTrack or QVXSend.
template <class Owner>
Owner mergeOwner(const Owner& base, const Owner& full,
                 const std::set<QVXAutomationLaneKind>& explicitlyInactive, bool fillMuteStatic,
                 bool fillPanStatics) {
    Owner result = base;
    std::set<QVXAutomationLaneKind> marked;

    if (mergeLane(result.volume, full.volume, QVXAutomationLaneKind::volume, explicitlyInactive)) {
        marked.insert(QVXAutomationLaneKind::volume);
        if (!result.volumeStatic)
            result.volumeStatic = isEmpty(base.volume) ? 0.0 : base.volume->front().dB;
        result.volume = full.volume;
    }
    if (mergeLane(result.mute, full.mute, QVXAutomationLaneKind::mute, explicitlyInactive)) {
        marked.insert(QVXAutomationLaneKind::mute);
        if constexpr (requires { result.muteStatic; }) {
            if (fillMuteStatic && !result.muteStatic)
                result.muteStatic = isEmpty(base.mute) ? false : base.mute->front().muted;
        }
        result.mute = full.mute;
    }
    if (mergeLane(result.pan, full.pan, QVXAutomationLaneKind::pan, explicitlyInactive)) {
        marked.insert(QVXAutomationLaneKind::pan);
        if (fillPanStatics && !result.panStaticL)
            result.panStaticL = isEmpty(base.pan) ? 0 : base.pan->front().pan;
        result.pan = full.pan;
    }
    if (mergeLane(result.panR, full.panR, QVXAutomationLaneKind::panR, explicitlyInactive)) {
        marked.insert(QVXAutomationLaneKind::panR);
        if (fillPanStatics && !result.panStaticR && !isEmpty(base.panR))
            result.panStaticR = base.panR->front().pan;
        result.panR = full.panR;
    }

    // The pan source state describes how the pan lanes were read, so it follows them.
    if (marked.contains(QVXAutomationLaneKind::pan) || marked.contains(QVXAutomationLaneKind::panR))
        result.panSourceState = full.panSourceState;
    if (marked.empty())
        result.inactiveAutomation.reset();
    else
        result.inactiveAutomation = QVXInactiveAutomation{marked};
    return result;
}

}  // namespace

QVXTrack mergingInactiveAutomation(const QVXTrack& base, const QVXTrack& full,
                                   const std::set<QVXAutomationLaneKind>& explicitlyInactive,
                                   bool fillPanStatics) {
    return mergeOwner(base, full, explicitlyInactive, true, fillPanStatics);
}

QVXSend mergingInactiveAutomation(const QVXSend& base, const QVXSend& full,
                                  const std::set<QVXAutomationLaneKind>& explicitlyInactive) {
    return mergeOwner(base, full, explicitlyInactive, false, true);
}

}  // namespace mavrelund
