#pragma once

#include "core/model/QVXPoolFile.hpp"
#include "core/model/QVXTrack.hpp"

#include <string_view>
#include <vector>

// Channel-format changes of one track that the target insert plans make, under strict
// conditions; the flat pan data the new format cannot hold is folded or dropped. Each returns
// whether it changed the track; false leaves the track exactly as it was.
namespace mavrelund::QVXTrackChannelFormat {

// A mono track with a right-channel pan and no surround panner becomes stereo.
bool promoteMonoForRightPan(QVXTrack& track);
// A stereo track with a right-channel pan whose every clip plays exactly one channel of one
// audio pool file becomes mono.
bool demoteStereoForMonoSources(QVXTrack& track, const std::vector<QVXPoolFile>& poolFiles);
// Without surround panners: drops every flat pan of the track and its sends and sets
// `format`.
bool reformatClearingFlatPan(QVXTrack& track, std::string_view format);
// A track without clips takes `format`; to "mono" its stereo pans fold into one centred pan,
// to any other format it must carry no flat right pan and its sends no flat pan at all.
bool reformatWithoutClips(QVXTrack& track, std::string_view format);

}  // namespace mavrelund::QVXTrackChannelFormat
