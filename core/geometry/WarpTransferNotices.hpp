#pragma once

#include "core/messages/UserMessageTarget.hpp"
#include "core/model/QVXConversionNotice.hpp"

#include <set>
#include <string>
#include <vector>

namespace mavrelund {

struct QVXSession;

// One "clip.stretch" notice for every clip of the session whose source time curve bends,
// since no target reproduces the warp inside a curve. Clips of tracks (their clips,
// playlists and audio alternatives) and of audio pool clips are visited with their members
// and takes; each clip key is reported at most once, and keys in `excluding` never. An
// active take that repeats its clip adds no second notice. Never fails.
std::vector<QVXConversionNotice> warpTransferNotices(const QVXSession& session,
                                                     UserMessageTarget target,
                                                     const std::set<std::string>& excluding);

}  // namespace mavrelund
