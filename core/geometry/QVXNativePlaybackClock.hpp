#pragma once

#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/QVXSourceReadIssue.hpp"
#include "platform/FieldList.hpp"
#include "platform/text/TextKey.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mavrelund {

// Moves every audio clip of a session between the session clock and the native clock of
// its pool file, file by file. Never fails: a clip that cannot be moved is left out of the
// session and reported, and so is every clip that holds it as a member or take.
namespace QVXNativePlaybackClock {

struct Result {
    QVXSession session;
    // Every issue of the conversion, in the order raised.
    std::vector<QVXSourceReadIssue> issues;
};

// From each file's native clock to the session clock; the issues are also appended to the
// session's `sourceReadIssues`.
Result toSessionClock(const QVXSession& session);
// From the session clock to each file's native clock; `sourceReadIssues` is unchanged.
Result toNativeClock(const QVXSession& session);
Result convert(const QVXSession& session, bool toNative);

// Keeps the identities that exactly one usable rate was given for.
std::map<TextKey, std::int64_t> singleRates(
    const std::map<TextKey, std::vector<std::int64_t>>& ratesByID);

// The rate of every non-video pool file with an `id` and a positive rate (cached audio
// facts first, even when those say 0, else the rate hint), kept by `singleRates`.
std::map<TextKey, std::int64_t> rateMap(const QVXSession& session);

// Converts a clip list with its members and takes; the result may be shorter.
std::vector<QVXNestedClip> convertClips(std::vector<QVXNestedClip> clips,
                                        const std::map<TextKey, std::int64_t>& rates,
                                        std::vector<QVXSourceReadIssue>& issues, bool toNative,
                                        const QVXSession& session);

// Appends an issue naming `clip` by its name, else its pool identity, else "Audio clip".
void appendIssue(const QVXNestedClip& clip, const std::string& detail, const std::string& section,
                 std::vector<QVXSourceReadIssue>& issues);

}  // namespace QVXNativePlaybackClock

}  // namespace mavrelund
