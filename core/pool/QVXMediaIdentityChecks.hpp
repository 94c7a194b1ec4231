#pragma once

// Whether every clip of a session names its media unambiguously for a target: the problems
// found, and the checks that refuse a session with problems.

#include "core/model/DAWFormat.hpp"

#include <string>
#include <vector>

namespace mavrelund {

struct QVXSession;

std::vector<std::string> steinbergMediaIdentityProblems(const QVXSession& session);
std::vector<std::string> ptxMediaIdentityProblems(const QVXSession& session);
// The problems for `target`; REAPER has none.
std::vector<std::string> mediaIdentityProblems(const QVXSession& session, DAWFormat target);
// Throw QVXMediaIdentityError, naming the target by its upper-case code, when there are problems.
void validateMediaIdentity(const QVXSession& session, DAWFormat target);
void validatePTXMediaIdentity(const QVXSession& session);

}  // namespace mavrelund
