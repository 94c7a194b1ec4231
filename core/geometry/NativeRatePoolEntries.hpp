#pragma once

#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXPoolFile.hpp"
#include "platform/text/TextKey.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

struct QVXSession;

// A clip plays its file at native rate when its play rate is the session rate over the
// file rate without any pitch change. Targets treat a pool entry that all its clips play
// that way apart from one played normally, so one entry must not be shared by both.
//
// Pool identities compare by canonical equivalence; maps below are keyed by TextKey.

// Pool files by `id`, each list in pool order. Files without `id` are left out.
using QVXPoolGroups = std::map<TextKey, std::vector<QVXPoolFile>>;
QVXPoolGroups groupedByID(const std::vector<QVXPoolFile>& files);

// The groups of the eligible pool files: those with an `id` that are not video.
QVXPoolGroups eligiblePoolGroups(const std::vector<QVXPoolFile>& files);

// The file rate of an identity: defined only for a group of exactly one file, as its cached
// audio facts' rate, else its rate hint.
std::optional<std::int64_t> poolFileRate(const std::vector<QVXPoolFile>& group);

// Identity to file rate, for every group whose rate is positive and differs from the
// session's.
std::map<TextKey, std::int64_t> mismatchedPoolSampleRates(const QVXPoolGroups& groups,
                                                          const QVXSession& session);

// Rewrites the pool identity of every clip of `clips` (members and takes included) that is
// mapped and does not play at native rate to its mapped identity.
std::vector<QVXNestedClip> remappingPoolIDs(std::vector<QVXNestedClip> clips,
                                            const std::map<TextKey, std::string>& mapping,
                                            const std::map<TextKey, std::int64_t>& mismatched,
                                            const QVXSession& session);

// Splits each pool entry played at native rate by some clips and otherwise by others: a
// copy of the entry is appended under the identity + ".playback." + a counter, and the
// clips that do not play at native rate move onto it. Unchanged when nothing is mixed.
QVXSession splittingMixedRatePoolEntries(const QVXSession& session);

// Identity to file rate for every single-file eligible entry with a rate of at least 1 whose
// clips all play at native rate; an entry no clip uses is included.
std::map<TextKey, std::int64_t> nativeRatePoolSampleRates(const QVXSession& session);

}  // namespace mavrelund
