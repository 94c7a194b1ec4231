#include "core/trackdata/tests/FieldStates.hpp"

#include "core/model/QVXSession.hpp"
#include "platform/FieldList.hpp"

namespace mavrelund {
namespace {

// A run keeps or drops pool files whole, so what identifies them tells them apart.
bool same(const std::vector<QVXPoolFile>& a, const std::vector<QVXPoolFile>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].path != b[i].path || a[i].name != b[i].name ||
            a[i].retainedName != b[i].retainedName)
            return false;
    return true;
}

template <class T>
bool same(const T& a, const T& b) {
    return a == b;
}

// The one walk, instantiated once per record type by the functions below.
template <class Record>
std::vector<FieldState> walk(const Record& populated, const Record& actual) {
    const Record blank{};
    std::vector<FieldState> states;
    states.reserve(fieldCountOf<Record>);
    forEachFieldDescriptor<Record>([&](const auto& field) {
        states.push_back({field.label, same(field.of(actual), field.of(populated)),
                          same(field.of(actual), field.of(blank))});
    });
    return states;
}

}  // namespace

std::vector<FieldState> fieldStates(const QVXSession& populated, const QVXSession& actual) {
    return walk(populated, actual);
}

std::vector<FieldState> fieldStates(const QVXBus& populated, const QVXBus& actual) {
    return walk(populated, actual);
}

std::vector<FieldState> fieldStates(const QVXTrack& populated, const QVXTrack& actual) {
    return walk(populated, actual);
}

std::vector<FieldState> fieldStates(const QVXSend& populated, const QVXSend& actual) {
    return walk(populated, actual);
}

std::vector<FieldState> fieldStates(const QVXPlaylist& populated, const QVXPlaylist& actual) {
    return walk(populated, actual);
}

std::vector<FieldState> fieldStates(const QVXTrack::MIDIPlaylist& populated,
                                    const QVXTrack::MIDIPlaylist& actual) {
    return walk(populated, actual);
}

std::vector<FieldState> fieldStates(const QVXTrackAlternatives& populated,
                                    const QVXTrackAlternatives& actual) {
    return walk(populated, actual);
}

std::vector<FieldState> fieldStates(const QVXAlternativePayload<QVXNestedClip>& populated,
                                    const QVXAlternativePayload<QVXNestedClip>& actual) {
    return walk(populated, actual);
}

std::vector<FieldState> fieldStates(const QVXAlternativePayload<QVXMIDIClip>& populated,
                                    const QVXAlternativePayload<QVXMIDIClip>& actual) {
    return walk(populated, actual);
}

std::vector<FieldState> fieldStates(const QVXAlternativePayload<QVXVideoClip>& populated,
                                    const QVXAlternativePayload<QVXVideoClip>& actual) {
    return walk(populated, actual);
}

std::vector<FieldState> fieldStates(const QVXPoolClip& populated, const QVXPoolClip& actual) {
    return walk(populated, actual);
}

std::vector<FieldState> fieldStates(const QVXNestedClip& populated, const QVXNestedClip& actual) {
    return walk(populated, actual);
}

std::vector<FieldState> fieldStates(const QVXTake& populated, const QVXTake& actual) {
    return walk(populated, actual);
}

std::vector<FieldState> fieldStates(const QVXMIDIClip& populated, const QVXMIDIClip& actual) {
    return walk(populated, actual);
}

std::vector<FieldState> fieldStates(const QVXVideoClip& populated, const QVXVideoClip& actual) {
    return walk(populated, actual);
}

std::vector<FieldState> fieldStates(const QVXVideoItemProperties& populated,
                                    const QVXVideoItemProperties& actual) {
    return walk(populated, actual);
}

}  // namespace mavrelund
