#include "core/model/QVXTrackAlternatives.hpp"

namespace mavrelund {

QVXTrackAlternatives::QVXTrackAlternatives() = default;
QVXTrackAlternatives::QVXTrackAlternatives(const QVXTrackAlternatives&) = default;
QVXTrackAlternatives::QVXTrackAlternatives(QVXTrackAlternatives&&) noexcept = default;
QVXTrackAlternatives& QVXTrackAlternatives::operator=(const QVXTrackAlternatives&) = default;
QVXTrackAlternatives& QVXTrackAlternatives::operator=(QVXTrackAlternatives&&) noexcept = default;
QVXTrackAlternatives::~QVXTrackAlternatives() = default;

}  // namespace mavrelund
