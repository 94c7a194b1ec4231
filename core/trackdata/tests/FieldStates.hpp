#pragma once

// The fields of a model record after a run of the track-data filter, by label, for the
// filter's test. The walks over the records' field lists are compiled here, one per record
// type, apart from the test itself: the field lists of the wide records are costly to
// compile, and the test stays as light as it was.

#include "core/model/QVXAlternatives.hpp"
#include "core/model/QVXTrack.hpp"

#include <string_view>
#include <vector>

namespace mavrelund {

struct QVXPoolClip;
struct QVXSession;
struct QVXTake;
struct QVXTrackAlternatives;
struct QVXVideoClip;
struct QVXVideoItemProperties;

// One field of a record after a run.
struct FieldState {
    std::string_view label;
    // The field still holds the populated record's value.
    bool kept = false;
    // The field holds the value of a default-made record.
    bool atDefault = false;
};

// Every field of `actual`, in the order of the record's field list, compared with the same
// field of `populated` and of a default-made record. Pool files, which have no equality,
// compare by id, path, name and retained name.
std::vector<FieldState> fieldStates(const QVXSession& populated, const QVXSession& actual);
std::vector<FieldState> fieldStates(const QVXBus& populated, const QVXBus& actual);
std::vector<FieldState> fieldStates(const QVXTrack& populated, const QVXTrack& actual);
std::vector<FieldState> fieldStates(const QVXSend& populated, const QVXSend& actual);
std::vector<FieldState> fieldStates(const QVXPlaylist& populated, const QVXPlaylist& actual);
std::vector<FieldState> fieldStates(const QVXTrack::MIDIPlaylist& populated,
                                    const QVXTrack::MIDIPlaylist& actual);
std::vector<FieldState> fieldStates(const QVXTrackAlternatives& populated,
                                    const QVXTrackAlternatives& actual);
std::vector<FieldState> fieldStates(const QVXAlternativePayload<QVXNestedClip>& populated,
                                    const QVXAlternativePayload<QVXNestedClip>& actual);
std::vector<FieldState> fieldStates(const QVXAlternativePayload<QVXMIDIClip>& populated,
                                    const QVXAlternativePayload<QVXMIDIClip>& actual);
std::vector<FieldState> fieldStates(const QVXAlternativePayload<QVXVideoClip>& populated,
                                    const QVXAlternativePayload<QVXVideoClip>& actual);
std::vector<FieldState> fieldStates(const QVXPoolClip& populated, const QVXPoolClip& actual);
std::vector<FieldState> fieldStates(const QVXNestedClip& populated, const QVXNestedClip& actual);
std::vector<FieldState> fieldStates(const QVXTake& populated, const QVXTake& actual);
std::vector<FieldState> fieldStates(const QVXMIDIClip& populated, const QVXMIDIClip& actual);
std::vector<FieldState> fieldStates(const QVXVideoClip& populated, const QVXVideoClip& actual);
std::vector<FieldState> fieldStates(const QVXVideoItemProperties& populated,
                                    const QVXVideoItemProperties& actual);

}  // namespace mavrelund
