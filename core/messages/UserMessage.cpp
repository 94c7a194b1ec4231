#include "core/messages/UserMessage.hpp"

#include "platform/HashCombine.hpp"

#include <utility>

namespace mavrelund {

UserMessage::UserMessage(std::optional<UserMessageKey> key, std::string subject,
                         std::string location, std::int64_t count, UserMessageTarget target,
                         std::optional<UserMessageTarget> sourceTarget, std::int64_t sourceOrder,
                         std::map<std::string, std::string> values)
    : key(key),
      subject(std::move(subject)),
      location(std::move(location)),
      count(count < 0 ? 0 : count),
      target(target),
      sourceTarget(sourceTarget),
      sourceOrder(sourceOrder),
      values(std::move(values)) {}

const std::string* UserMessage::value(const std::string& name) const {
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
}

bool UserMessage::hasMarker(const std::string& name) const {
    const std::string* found = value(name);
    return found != nullptr && *found == "true";
}

std::size_t UserMessage::hashValue() const {
    std::size_t seed = 0;
    hashCombine(seed, key.has_value());
    if (key)
        hashCombine(seed, dottedName(*key));
    hashCombine(seed, subject);
    hashCombine(seed, location);
    hashCombine(seed, count);
    hashCombine(seed, toRaw(target));
    hashCombine(seed, sourceTarget.has_value());
    if (sourceTarget)
        hashCombine(seed, toRaw(*sourceTarget));
    hashCombine(seed, sourceOrder);
    hashCombine(seed, values.size());
    for (const auto& [name, text] : values) {
        hashCombine(seed, name);
        hashCombine(seed, text);
    }
    hashCombine(seed, insertOccurrence.has_value());
    if (insertOccurrence)
        hashCombine(seed, *insertOccurrence);
    hashCombine(seed, pluginOccurrenceIsOmitted);
    hashCombine(seed, automationLanes.size());
    for (const UserMessageAutomationLane& lane : automationLanes)
        hashCombine(seed, lane);
    hashCombine(seed, automationLocations.size());
    for (const std::string& location : automationLocations)
        hashCombine(seed, location);
    return seed;
}

}  // namespace mavrelund
