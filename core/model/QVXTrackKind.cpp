#include "core/model/QVXTrackKind.hpp"

#include <array>
#include <utility>

namespace mavrelund {
namespace {

struct KindNames {
    QVXTrackKind::Case kindCase;
    std::string_view wire;
    std::string_view display;
};

// The plain cases in case order. routingFolder has no display name of its own: it shows as
// "Aux", and reading "Aux" gives aux.
constexpr std::array<KindNames, 10> kKindNames{{
    {QVXTrackKind::Case::audio, "audio", "Audio"},
    {QVXTrackKind::Case::aux, "aux", "Aux"},
    {QVXTrackKind::Case::routingFolder, "routing_folder", "Aux"},
    {QVXTrackKind::Case::basicFolder, "folder", "Folder"},
    {QVXTrackKind::Case::master, "master", "Master"},
    {QVXTrackKind::Case::vca, "vca", "VCA"},
    {QVXTrackKind::Case::midi, "MIDI", "MIDI"},
    {QVXTrackKind::Case::instrument, "Instrument", "Instrument"},
    {QVXTrackKind::Case::sampler, "Sampler", "Sampler"},
    {QVXTrackKind::Case::video, "video", "Video"},
}};

const KindNames* namesOf(QVXTrackKind::Case kindCase) {
    for (const KindNames& names : kKindNames) {
        if (names.kindCase == kindCase)
            return &names;
    }
    return nullptr;
}

}  // namespace

QVXTrackKind QVXTrackKind::unknown(std::string text) {
    QVXTrackKind kind(Case::unknown);
    kind.text_ = std::move(text);
    return kind;
}

QVXTrackKind QVXTrackKind::fromWireName(std::string_view text) {
    for (const KindNames& names : kKindNames) {
        if (names.wire == text)
            return QVXTrackKind(names.kindCase);
    }
    return unknown(std::string(text));
}

QVXTrackKind QVXTrackKind::fromDisplayName(std::string_view text) {
    for (const KindNames& names : kKindNames) {
        if (names.kindCase != Case::routingFolder && names.display == text) {
            return QVXTrackKind(names.kindCase);
        }
    }
    return unknown(std::string(text));
}

std::string QVXTrackKind::wireName() const {
    const KindNames* names = namesOf(case_);
    return names ? std::string(names->wire) : text_;
}

std::string QVXTrackKind::displayName() const {
    const KindNames* names = namesOf(case_);
    return names ? std::string(names->display) : text_;
}

QVXTimebaseMode QVXTrackKind::beatTimebase() const {
    switch (case_) {
        case Case::midi:
        case Case::instrument:
        case Case::sampler:
            return QVXTimebaseMode::beatsPositionLengthRate;
        default:
            return QVXTimebaseMode::beatsPositionOnly;
    }
}

}  // namespace mavrelund
