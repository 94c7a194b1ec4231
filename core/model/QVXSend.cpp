#include "core/model/QVXSend.hpp"

namespace mavrelund {

QVXSend::QVXSend() = default;
QVXSend::QVXSend(const QVXSend&) = default;
QVXSend::QVXSend(QVXSend&&) noexcept = default;
QVXSend& QVXSend::operator=(const QVXSend&) = default;
QVXSend& QVXSend::operator=(QVXSend&&) noexcept = default;
QVXSend::~QVXSend() = default;

}  // namespace mavrelund
