#include "core/messages/UserMessageReadFailure.hpp"

#include <cstdint>
#include <limits>

namespace mavrelund {
namespace {

// Indices are shown counted from 1; the largest index still prints correctly.
std::string fromOne(std::int64_t index) {
    if (index == std::numeric_limits<std::int64_t>::max()) {
        return std::to_string(static_cast<std::uint64_t>(index) + 1U);
    }
    return std::to_string(index + 1);
}

std::string quoted(const std::string& name) {
    return "\u201C" + name + "\u201D";
}

std::string_view fieldLabel(UserMessageReadFailure::Field field) {
    switch (field) {
        case UserMessageReadFailure::Field::value:
            return "value";
        case UserMessageReadFailure::Field::length:
            return "length";
        case UserMessageReadFailure::Field::position:
            return "position";
        case UserMessageReadFailure::Field::offset:
            return "source offset";
        case UserMessageReadFailure::Field::volume:
            return "volume";
        case UserMessageReadFailure::Field::pan:
            return "pan";
    }
    return {};
}

std::string_view kindPhrase(UserMessageReadFailure::Kind kind,
                            UserMessageReadFailure::Field field) {
    switch (kind) {
        case UserMessageReadFailure::Kind::invalid:
            return "is invalid";
        case UserMessageReadFailure::Kind::notPositive:
            return "must be greater than zero";
        case UserMessageReadFailure::Kind::outOfRange:
            return field == UserMessageReadFailure::Field::position
                       ? "is too far from the project start to convert"
                       : "is outside the range that can be converted";
    }
    return {};
}

}  // namespace

std::string UserMessageReadFailure::description() const {
    std::string text = trackIndex ? "Track " + fromOne(*trackIndex) : std::string("Project");
    if (!trackName.empty())
        text += " " + quoted(trackName);
    if (itemIndex) {
        text += ", item " + fromOne(*itemIndex);
        if (!itemName.empty())
            text += " " + quoted(itemName);
    }
    text += ": ";
    text += fieldLabel(field);
    text += " ";
    text += kindPhrase(kind, field);
    text += ".";
    return text;
}

UserMessage UserMessageReadFailure::userMessage() const {
    return UserMessage(UserMessageKey::read_failed, description(), "", 1,
                       UserMessageTarget::proTools, UserMessageTarget::reaper, 0,
                       {{"numericReadFailure", "true"}});
}

}  // namespace mavrelund
