#include "core/model/QVXSession.hpp"

namespace mavrelund {

QVXSession::QVXSession() = default;
QVXSession::QVXSession(const QVXSession&) = default;
QVXSession::QVXSession(QVXSession&&) noexcept = default;
QVXSession& QVXSession::operator=(const QVXSession&) = default;
QVXSession& QVXSession::operator=(QVXSession&&) noexcept = default;
QVXSession::~QVXSession() = default;

}  // namespace mavrelund
