#pragma once

// A session that sets every field of every record the QVX form carries away from its
// default (and the fields it does not carry too), consistent enough for the model checks of
// the serialization entry. Tests use it to prove that nothing is lost or unstable.

#include "core/model/QVXSession.hpp"

namespace mavrelund::QVXPopulatedSession {

QVXSession make();

}  // namespace mavrelund::QVXPopulatedSession
