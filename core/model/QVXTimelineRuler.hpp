#pragma once

#include "core/model/QVXColor.hpp"
#include "platform/FieldList.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace mavrelund {

// What an additional timeline ruler shows. The set of kinds is open: any text is kept as it
// is, and kinds are equal when their texts are equal byte for byte.
struct QVXTimelineRulerKind {
    std::string rawValue;

    QVXTimelineRulerKind() = default;
    explicit QVXTimelineRulerKind(std::string rawValue) : rawValue(std::move(rawValue)) {}

    // The known kinds.
    static QVXTimelineRulerKind followProjectFormat() {
        return QVXTimelineRulerKind("followProjectFormat");
    }
    static QVXTimelineRulerKind barsBeats() { return QVXTimelineRulerKind("barsBeats"); }
    static QVXTimelineRulerKind minutesSeconds() { return QVXTimelineRulerKind("minutesSeconds"); }
    static QVXTimelineRulerKind seconds() { return QVXTimelineRulerKind("seconds"); }
    static QVXTimelineRulerKind timecode() { return QVXTimelineRulerKind("timecode"); }
    static QVXTimelineRulerKind timecode2() { return QVXTimelineRulerKind("timecode2"); }
    static QVXTimelineRulerKind feetFrames16mm() { return QVXTimelineRulerKind("feetFrames16mm"); }
    static QVXTimelineRulerKind feetFrames35mm() { return QVXTimelineRulerKind("feetFrames35mm"); }
    static QVXTimelineRulerKind samples() { return QVXTimelineRulerKind("samples"); }
    static QVXTimelineRulerKind absoluteFrames() { return QVXTimelineRulerKind("absoluteFrames"); }
    static QVXTimelineRulerKind tempo() { return QVXTimelineRulerKind("tempo"); }
    static QVXTimelineRulerKind meter() { return QVXTimelineRulerKind("meter"); }
    static QVXTimelineRulerKind key() { return QVXTimelineRulerKind("key"); }
    static QVXTimelineRulerKind chords() { return QVXTimelineRulerKind("chords"); }
    static QVXTimelineRulerKind markers() { return QVXTimelineRulerKind("markers"); }

    bool operator==(const QVXTimelineRulerKind&) const = default;
};
MAVRELUND_FIELDS(QVXTimelineRulerKind, rawValue)

// One additional timeline ruler of the session, with its colour when the source gives one.
struct QVXTimelineRuler {
    QVXTimelineRulerKind kind;
    std::optional<QVXColor> color;

    bool operator==(const QVXTimelineRuler&) const = default;
};
MAVRELUND_FIELDS(QVXTimelineRuler, kind, color)

}  // namespace mavrelund

template <>
struct std::hash<mavrelund::QVXTimelineRulerKind> {
    std::size_t operator()(const mavrelund::QVXTimelineRulerKind& kind) const {
        return std::hash<std::string>{}(kind.rawValue);
    }
};
