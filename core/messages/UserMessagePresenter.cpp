#include "core/messages/UserMessagePresenter.hpp"

#include "core/messages/UserMessageCopy.hpp"
#include "platform/CheckedArithmetic.hpp"
#include "platform/HashCombine.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace mavrelund {
namespace UserMessagePresenter {
namespace {

constexpr std::array<std::string_view, 9> builtInNames = {
    "DAW",         "sourcedaw",      "N",          "subject",   "location",
    "insertlimit", "instrumenttype", "parameters", "locations",
};

bool isBuiltIn(std::string_view name) {
    return std::find(builtInNames.begin(), builtInNames.end(), name) != builtInNames.end();
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        if (index > 0)
            text += separator;
        text += parts[index];
    }
    return text;
}

// Every placeholder after the leading text must be built in or among the message's values
// (an empty value counts). Pieces are cut at each "{" and empty pieces dropped, so a text
// that starts with a placeholder has that one taken as leading text.
bool textIsCovered(std::string_view text, const UserMessage& message) {
    bool leading = true;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t brace = text.find('{', start);
        const std::size_t end = brace == std::string_view::npos ? text.size() : brace;
        const std::string_view piece = text.substr(start, end - start);
        if (!piece.empty()) {
            if (leading) {
                leading = false;
            } else {
                const std::size_t close = piece.find('}');
                if (close == std::string_view::npos)
                    return false;
                const std::string name(piece.substr(0, close));
                if (!isBuiltIn(name) && message.values.find(name) == message.values.end()) {
                    return false;
                }
            }
        }
        if (brace == std::string_view::npos)
            break;
        start = brace + 1;
    }
    return true;
}

bool isCovered(const UserMessageCopy& copy, const UserMessage& message) {
    return textIsCovered(copy.heading, message) && textIsCovered(copy.explanation, message) &&
           textIsCovered(copy.itemFormat, message) && textIsCovered(copy.action, message);
}

std::string parametersText(const UserMessage& message) {
    std::vector<std::string> labels;
    for (const UserMessageAutomationLane& lane : message.automationLanes) {
        if (lane.label.empty())
            continue;
        if (std::find(labels.begin(), labels.end(), lane.label) != labels.end())
            continue;
        labels.push_back(lane.label);
    }
    return joined(labels, ", ");
}

std::string locationsText(const UserMessage& message) {
    std::vector<std::string> entries = message.automationLocations;
    if (entries.empty()) {
        std::string entry = message.location;
        if (const std::string* slot = message.value("slot"))
            entry += " (slot " + *slot + ")";
        entries.push_back(std::move(entry));
    }
    const std::size_t shown = std::min<std::size_t>(entries.size(), 3);
    std::string text =
        joined(std::vector<std::string>(entries.begin(), entries.begin() + shown), ", ");
    if (entries.size() >= 4) {
        text += " (+" + std::to_string(entries.size() - 3) + " more)";
    }
    return text;
}

// Repeats share key, target, subject, location, values and insert occurrence (by its
// identity rule); the first of them stands for all.
bool repeats(const UserMessage& left, const UserMessage& right) {
    return left.key == right.key && left.target == right.target && left.subject == right.subject &&
           left.location == right.location && left.values == right.values &&
           left.insertOccurrence == right.insertOccurrence;
}

std::size_t repeatHash(const UserMessage& message) {
    std::size_t seed = 0;
    hashCombine(seed, message.key ? static_cast<int>(*message.key) : -1);
    hashCombine(seed, static_cast<int>(message.target));
    hashCombine(seed, message.subject);
    hashCombine(seed, message.location);
    for (const auto& [name, text] : message.values) {
        hashCombine(seed, name);
        hashCombine(seed, text);
    }
    hashCombine(seed, message.insertOccurrence.has_value());
    if (message.insertOccurrence)
        hashCombine(seed, *message.insertOccurrence);
    return seed;
}

std::string itemLine(UserMessageKey key, const UserMessageCopy& copy, const UserMessage& message) {
    if (key == UserMessageKey::source_partNotRead) {
        if (message.location.empty())
            return message.subject;
        if (message.subject == message.location)
            return message.location;
    }
    return render(copy.itemFormat, message, message.count);
}

UserMessageGroup makeGroup(UserMessageKey key, UserMessageTarget target,
                           std::vector<UserMessage> members) {
    std::stable_sort(members.begin(), members.end(),
                     [](const UserMessage& left, const UserMessage& right) {
                         return left.sourceOrder < right.sourceOrder;
                     });
    UserMessageGroup group;
    group.key = key;
    group.target = target;
    for (const UserMessage& member : members)
        group.count = saturatingAdd(group.count, member.count);

    UserMessage representative = members.front();
    representative.count = group.count;
    const UserMessageCopy copy =
        UserMessageCopy::copy(representative).value_or(UserMessageCopy::catalogue().at(key));
    group.section = copy.section;
    group.severity = copy.severity;
    group.heading = render(copy.heading, members.front(), group.count);
    group.explanation = render(copy.explanation, members.front(), group.count);
    group.action = render(copy.action, members.front(), group.count);

    for (const UserMessage& member : members) {
        std::string line = itemLine(key, copy, member);
        if (line.empty())
            continue;
        if (key == UserMessageKey::routing_busNotCreated) {
            if (const std::string* routes = member.value("affectedRoutes")) {
                line += " \u2014 " + *routes;
            }
        }
        group.items.push_back(std::move(line));
        group.itemLocations.push_back(
            render(UserMessageCopy::presentationArea(member), member, member.count));
        group.itemFacts.push_back(member);
    }
    return group;
}

}  // namespace

std::string render(std::string_view text, const UserMessage& message, std::int64_t count) {
    std::map<std::string, std::string, std::less<>> table(message.values.begin(),
                                                          message.values.end());
    table["DAW"] = std::string(displayName(message.target));
    table["sourcedaw"] = message.sourceTarget ? std::string(displayName(*message.sourceTarget))
                                              : std::string("the source program");
    table["N"] = std::to_string(count);
    table["subject"] = message.subject;
    table["location"] = message.location;
    table["insertlimit"] = message.target == UserMessageTarget::proTools ? "10" : "16";
    table["instrumenttype"] = message.target == UserMessageTarget::reaper ? "MIDI" : "Instrument";
    table["parameters"] = parametersText(message);
    table["locations"] = locationsText(message);

    std::string result;
    result.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t open = text.find('{', position);
        if (open == std::string_view::npos) {
            result.append(text.substr(position));
            break;
        }
        result.append(text.substr(position, open - position));
        const std::size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) {
            result.append(text.substr(open));
            break;
        }
        const std::string_view name = text.substr(open + 1, close - open - 1);
        if (const auto found = table.find(name); found != table.end()) {
            result.append(found->second);
        } else {
            result.append(text.substr(open, close - open + 1));
        }
        position = close + 1;
    }
    return result;
}

std::vector<UserMessageGroup> present(const std::vector<UserMessage>& messages,
                                      const std::vector<UserMessage>& exclusions) {
    // Buckets keyed by (key, target, variant): the map's order is the order in which the
    // candidate groups are visited (keys and targets in declaration order, then variants).
    std::map<std::tuple<int, int, int>, std::vector<UserMessage>> buckets;
    std::unordered_map<std::size_t, std::vector<const UserMessage*>> accepted;

    for (const UserMessage& message : messages) {
        if (std::find(exclusions.begin(), exclusions.end(), message) != exclusions.end())
            continue;
        if (!message.key)
            continue;
        const std::optional<UserMessageCopy> copy = UserMessageCopy::copy(message);
        if (!copy || !isCovered(*copy, message))
            continue;

        std::vector<const UserMessage*>& sameHash = accepted[repeatHash(message)];
        const bool isRepeat =
            std::any_of(sameHash.begin(), sameHash.end(),
                        [&](const UserMessage* earlier) { return repeats(*earlier, message); });
        if (isRepeat)
            continue;
        sameHash.push_back(&message);

        buckets[{static_cast<int>(*message.key), static_cast<int>(message.target),
                 UserMessageCopy::variant(message)}]
            .push_back(message);
    }

    std::vector<UserMessageGroup> groups;
    groups.reserve(buckets.size());
    for (auto& [bucket, members] : buckets) {
        groups.push_back(makeGroup(static_cast<UserMessageKey>(std::get<0>(bucket)),
                                   static_cast<UserMessageTarget>(std::get<1>(bucket)),
                                   std::move(members)));
    }

    std::stable_sort(
        groups.begin(), groups.end(),
        [](const UserMessageGroup& left, const UserMessageGroup& right) {
            if (left.section != right.section)
                return left.section < right.section;
            if (left.severity != right.severity) {
                return left.severity < right.severity;
            }
            const std::int64_t leftOrder = UserMessageCopy::catalogue().at(left.key).order;
            const std::int64_t rightOrder = UserMessageCopy::catalogue().at(right.key).order;
            if (leftOrder != rightOrder)
                return leftOrder < rightOrder;
            if (left.count != right.count)
                return left.count > right.count;
            return toRaw(left.target) < toRaw(right.target);
        });
    return groups;
}

UserMessagePresentation presentation(const std::vector<UserMessage>& messages,
                                     const std::vector<UserMessage>& exclusions) {
    return UserMessagePresentation{present(messages, exclusions), uncoveredIndices(messages)};
}

std::vector<std::int64_t> uncoveredIndices(const std::vector<UserMessage>& messages) {
    std::vector<std::int64_t> positions;
    for (std::size_t index = 0; index < messages.size(); ++index) {
        const UserMessage& message = messages[index];
        const std::optional<UserMessageCopy> copy = UserMessageCopy::copy(message);
        if (!message.key || !copy || !isCovered(*copy, message)) {
            positions.push_back(static_cast<std::int64_t>(index));
        }
    }
    return positions;
}

}  // namespace UserMessagePresenter

}  // namespace mavrelund
