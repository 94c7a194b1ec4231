#include "core/model/QVXTimebaseMode.hpp"

namespace mavrelund {

bool isBeatBased(QVXTimebaseMode mode) {
    return mode == QVXTimebaseMode::beatsPositionLengthRate ||
           mode == QVXTimebaseMode::beatsPositionOnly;
}

std::int64_t reaperTimebaseCode(QVXTimebaseMode mode) {
    switch (mode) {
        case QVXTimebaseMode::inherit:
            return -1;
        case QVXTimebaseMode::time:
            return 0;
        case QVXTimebaseMode::beatsPositionLengthRate:
            return 1;
        case QVXTimebaseMode::beatsPositionOnly:
            return 2;
    }
    return -1;
}

std::optional<QVXTimebaseMode> timebaseModeFromReaperCode(std::int64_t code) {
    // Compared directly rather than as code + 1, which would overflow at the top of the range.
    switch (code) {
        case -1:
            return QVXTimebaseMode::inherit;
        case 0:
            return QVXTimebaseMode::time;
        case 1:
            return QVXTimebaseMode::beatsPositionLengthRate;
        case 2:
            return QVXTimebaseMode::beatsPositionOnly;
        default:
            return std::nullopt;
    }
}

}  // namespace mavrelund
