#include "core/writeridentity/WriterIdentityModelFields.hpp"

namespace mavrelund::writer_identity_detail {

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

}  // namespace mavrelund::writer_identity_detail
