#pragma once

// Whether every clip of a session names its media unambiguously for a target: the problems
// found, and the checks that refuse a session with problems.

#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {

struct QVXSession;

std::vector<std::string> steinbergMediaIdentityProblems(const QVXSession& session);
std::vector<std::string> ptxMediaIdentityProblems(const QVXSession& session);
std::vector<std::string> mediaIdentityProblems(const QVXSession& session, std::string_view target);
// Throw QVXMediaIdentityError when there are problems.
void validateMediaIdentity(const QVXSession& session, std::string_view target);
void validatePTXMediaIdentity(const QVXSession& session);

}  // namespace mavrelund
