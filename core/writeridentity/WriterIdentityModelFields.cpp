#include "core/writeridentity/WriterIdentityModelFields.hpp"

namespace mavrelund {
namespace writer_identity_detail {

// True when every label of the table names a field of T.
template <class T, class Always, class Conditions>
constexpr bool labelsNameFields(const Always& always, const Conditions& conditional) {
    const auto named = [](std::string_view label) {
        bool found = false;
        forEachFieldDescriptor<T>(
            [&](const auto& field) { found = found || field.label == label; });
        return found;
    };
    for (std::string_view label : always) {
        if (!named(label))
            return false;
    }
    for (const Conditional& entry : conditional) {
        if (!named(entry.label))
            return false;
    }
    return true;
}

std::string_view trackKindCaseName(QVXTrackKind::Case kindCase) {
    switch (kindCase) {
        case QVXTrackKind::Case::unknown:
            return "unknown";
        case QVXTrackKind::Case::audio:
            return "audio";
        case QVXTrackKind::Case::aux:
            return "aux";
        case QVXTrackKind::Case::routingFolder:
            return "routingFolder";
        case QVXTrackKind::Case::basicFolder:
            return "basicFolder";
        case QVXTrackKind::Case::master:
            return "master";
        case QVXTrackKind::Case::vca:
            return "vca";
        case QVXTrackKind::Case::midi:
            return "midi";
        case QVXTrackKind::Case::instrument:
            return "instrument";
        case QVXTrackKind::Case::sampler:
            return "sampler";
        case QVXTrackKind::Case::video:
            return "video";
    }
    return "unknown";
}

std::string_view severityCaseName(QVXTargetDiagnostic::Severity severity) {
    switch (severity) {
        case QVXTargetDiagnostic::Severity::info:
            return "info";
        case QVXTargetDiagnostic::Severity::warning:
            return "warning";
        case QVXTargetDiagnostic::Severity::fatal:
            return "fatal";
    }
    return "info";
}

}  // namespace writer_identity_detail

#define MAVRELUND_WRITER_IDENTITY_CHECK(T)                                                     \
    static_assert(                                                                             \
        writer_identity_detail::labelsNameFields<T>(WriterIdentityExclusions<T>::always,       \
                                                    WriterIdentityExclusions<T>::conditional), \
        "an identity exclusion of " #T " names no field")

MAVRELUND_WRITER_IDENTITY_CHECK(QVXSession);
MAVRELUND_WRITER_IDENTITY_CHECK(QVXTargetDiagnostic);
MAVRELUND_WRITER_IDENTITY_CHECK(QVXSourceReadIssue);
MAVRELUND_WRITER_IDENTITY_CHECK(QVXPoolFile);
MAVRELUND_WRITER_IDENTITY_CHECK(QVXTrack);
MAVRELUND_WRITER_IDENTITY_CHECK(QVXSend);
MAVRELUND_WRITER_IDENTITY_CHECK(QVXInsertParam);
MAVRELUND_WRITER_IDENTITY_CHECK(QVXSurroundPan);
MAVRELUND_WRITER_IDENTITY_CHECK(QVXSteinbergInsertSource::AutomationLane);
MAVRELUND_WRITER_IDENTITY_CHECK(QVXMIDINote);
MAVRELUND_WRITER_IDENTITY_CHECK(QVXSourceTimeCurve);
MAVRELUND_WRITER_IDENTITY_CHECK(QVXSourceTimeCurve::Point);
MAVRELUND_WRITER_IDENTITY_CHECK(QVXNestedClip);
MAVRELUND_WRITER_IDENTITY_CHECK(QVXFade);
MAVRELUND_WRITER_IDENTITY_CHECK(QVXFadeCurve);
MAVRELUND_WRITER_IDENTITY_CHECK(TrackDataOptions);
}  // namespace mavrelund
