#pragma once

// The one place where the texts a session stores about its source (`sourceFormat`,
// `sourceContainer`) become a format.

#include "core/model/DAWFormat.hpp"

#include <optional>

namespace mavrelund {

struct QVXSession;

// The format of the session's source: its `sourceFormat` or, when that is absent, its
// `sourceContainer`, as a raw text in any ASCII letter case. None when both are absent or the
// text taken names no format; a present `sourceFormat` that names none is not looked past.
std::optional<DAWFormat> sessionFormat(const QVXSession& session);

// The format whose raw text the session's `sourceFormat` is exactly ("cpr", not "CPR"); none
// when it is absent or anything else. The container is not consulted.
std::optional<DAWFormat> exactSourceFormat(const QVXSession& session);

}  // namespace mavrelund
