#pragma once

#include "core/model/QVXAudioNativeFamily.hpp"
#include "platform/EnumRaw.hpp"
#include "platform/FieldList.hpp"

#include <map>
#include <optional>
#include <string>

namespace mavrelund {

// The time-stretch setting of a clip or a track: a portable character and, where the source
// has one, its own setting.
struct QVXStretchAlgorithm {
    enum class Character { none, polyphonic, monophonic, rhythmic, varispeed, other };

    // The source workstation's own setting.
    struct Native {
        QVXAudioNativeFamily family = QVXAudioNativeFamily::ptx;
        // The workstation's name or code of the algorithm; never empty.
        std::string identifier;
        // Every value finite; no key is in both maps.
        std::map<std::string, double> numbers;
        std::map<std::string, std::string> texts;

        bool operator==(const Native&) const = default;
    };

    Character character = Character::none;
    std::optional<Native> native;

    bool operator==(const QVXStretchAlgorithm&) const = default;
};
MAVRELUND_FIELDS(QVXStretchAlgorithm::Native, family, identifier, numbers, texts)
MAVRELUND_FIELDS(QVXStretchAlgorithm, character, native)
MAVRELUND_ENUM_RAW(QVXStretchAlgorithm::Character, {QVXStretchAlgorithm::Character::none, "none"},
                   {QVXStretchAlgorithm::Character::polyphonic, "polyphonic"},
                   {QVXStretchAlgorithm::Character::monophonic, "monophonic"},
                   {QVXStretchAlgorithm::Character::rhythmic, "rhythmic"},
                   {QVXStretchAlgorithm::Character::varispeed, "varispeed"},
                   {QVXStretchAlgorithm::Character::other, "other"})

}  // namespace mavrelund
