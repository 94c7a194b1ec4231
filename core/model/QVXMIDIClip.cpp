#include "core/model/QVXMIDIClip.hpp"

namespace mavrelund {

QVXMIDIClip::QVXMIDIClip() = default;
QVXMIDIClip::QVXMIDIClip(const QVXMIDIClip&) = default;
QVXMIDIClip::QVXMIDIClip(QVXMIDIClip&&) noexcept = default;
QVXMIDIClip& QVXMIDIClip::operator=(const QVXMIDIClip&) = default;
QVXMIDIClip& QVXMIDIClip::operator=(QVXMIDIClip&&) noexcept = default;
QVXMIDIClip::~QVXMIDIClip() = default;

}  // namespace mavrelund
