#include "core/messages/UserMessageHostProjection.hpp"

#include "core/messages/UserMessagePolicy.hpp"
#include "core/messages/UserMessagePresenter.hpp"
#include "core/messages/UserMessageProvidingError.hpp"
#include "platform/CheckedArithmetic.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace mavrelund {
namespace UserMessageHostProjection {
namespace {

using Key = UserMessageKey;

// The identities by which messages are folded; keys and targets compare by case, which is
// the same as by dotted name and string form.
using FadeIdentity = std::tuple<Key, UserMessageTarget, std::string>;
using CauseIdentity = std::pair<UserMessageTarget, std::string>;
using LocationIdentity = std::tuple<Key, UserMessageTarget, std::string>;

bool isFadeIdentityKey(Key key) {
    return key == Key::clip_fadeNotWritten || key == Key::clip_crossfadeDropped ||
           key == Key::clip_fadeApproximated;
}

bool isPlaceMergedKey(Key key) {
    return key == Key::clip_channelSelectionLost || key == Key::clip_fadesShortened ||
           key == Key::clip_shortenedToMedia || key == Key::clip_crossfadeDropped ||
           key == Key::track_splitByWidth || key == Key::routing_sendPanSimplified;
}

// The value named `name`, empty when absent.
std::string valueOrEmpty(const UserMessage& message, const std::string& name) {
    const std::string* found = message.value(name);
    return found ? *found : std::string();
}

std::string_view foldedUnit(Key key) {
    switch (key) {
        case Key::clip_crossfadeDropped:
            return "crossfades";
        case Key::track_splitByWidth:
            return "splits";
        case Key::routing_sendPanSimplified:
            return "sends";
        case Key::clip_fadesShortened:
            return "fades";
        default:
            // "clip.channelSelectionLost" and "clip.shortenedToMedia" speak of clips.
            return "clips";
    }
}

std::vector<UserMessage> dropLogOnly(const std::vector<UserMessage>& messages) {
    std::vector<UserMessage> kept;
    for (const UserMessage& message : messages) {
        if (!UserMessagePolicy::isLogOnly(message))
            kept.push_back(message);
    }
    return kept;
}

// One message per fade: later messages about the same fade add their subjects to the first.
std::vector<UserMessage> foldFades(std::vector<UserMessage> messages) {
    struct Seen {
        std::size_t position;
        std::set<std::string> subjects;
    };
    std::map<FadeIdentity, Seen> seen;
    std::vector<UserMessage> kept;
    for (UserMessage& message : messages) {
        const std::string fade = valueOrEmpty(message, "fadeIdentity");
        if (!message.key || !isFadeIdentityKey(*message.key) || message.count != 1 ||
            fade.empty()) {
            kept.push_back(std::move(message));
            continue;
        }
        const FadeIdentity identity{*message.key, message.target, fade};
        const auto found = seen.find(identity);
        if (found == seen.end()) {
            seen.emplace(identity, Seen{kept.size(), {message.subject}});
            kept.push_back(std::move(message));
            continue;
        }
        if (message.subject.empty() || found->second.subjects.contains(message.subject))
            continue;
        found->second.subjects.insert(message.subject);
        std::string& subject = kept[found->second.position].subject;
        if (!subject.empty())
            subject += "; ";
        subject += message.subject;
    }
    return kept;
}

// Routes left unconnected by a bus that was not created become part of that bus's line.
std::vector<UserMessage> foldMissingBuses(std::vector<UserMessage> messages) {
    std::map<CauseIdentity, std::vector<std::size_t>> buses;
    for (std::size_t index = 0; index < messages.size(); ++index) {
        const UserMessage& message = messages[index];
        if (message.key != Key::routing_busNotCreated)
            continue;
        const std::string cause = valueOrEmpty(message, "causeID");
        if (!cause.empty())
            buses[{message.target, cause}].push_back(index);
    }

    std::map<std::size_t, std::vector<std::string>> routes;
    std::vector<bool> dropped(messages.size(), false);
    for (std::size_t index = 0; index < messages.size(); ++index) {
        const UserMessage& message = messages[index];
        if (message.key != Key::routing_notConnected)
            continue;
        const std::string cause = valueOrEmpty(message, "causedBy");
        if (cause.empty())
            continue;
        const auto found = buses.find({message.target, cause});
        if (found == buses.end() || found->second.size() != 1)
            continue;
        const std::size_t bus = found->second.front();
        if (!UserMessagePresenter::uncoveredIndices({messages[bus]}).empty())
            continue;
        const std::string folded = message.location.empty()
                                       ? message.subject
                                       : message.location + " \u2014 " + message.subject;
        if (folded.empty())
            continue;
        dropped[index] = true;
        routes[bus].push_back(folded);
    }

    std::vector<UserMessage> kept;
    for (std::size_t index = 0; index < messages.size(); ++index) {
        if (dropped[index])
            continue;
        UserMessage& message = messages[index];
        if (const auto found = routes.find(index); found != routes.end()) {
            std::string joined;
            if (const std::string* earlier = message.value("affectedRoutes"))
                joined = *earlier;
            for (const std::string& route : found->second) {
                if (!joined.empty())
                    joined += "; ";
                joined += route;
            }
            message.values["affectedRoutes"] = joined;
        }
        kept.push_back(std::move(message));
    }
    return kept;
}

// Sums the counts of messages about the same place and of plug-ins per track type, and
// rewrites the subjects of what was folded.
std::vector<UserMessage> foldCountsAndPlaces(std::vector<UserMessage> messages) {
    std::vector<UserMessage> output;
    std::vector<bool> folded;
    std::map<LocationIdentity, std::size_t> places;
    std::vector<UserMessage> seenOccurrences;

    for (UserMessage& message : messages) {
        if (!message.key) {
            output.push_back(std::move(message));
            folded.push_back(false);
            continue;
        }
        const Key key = *message.key;
        if (key == Key::plugin_trackTypeNotYet) {
            bool merged = false;
            for (UserMessage& earlier : output) {
                if (earlier.key == key && earlier.location == message.location &&
                    earlier.target == message.target) {
                    earlier.count = saturatingAdd(earlier.count, message.count);
                    merged = true;
                    break;
                }
            }
            if (!merged) {
                output.push_back(std::move(message));
                folded.push_back(false);
            }
            continue;
        }
        if (isPlaceMergedKey(key) && !message.location.empty()) {
            const bool marksOccurrence =
                !valueOrEmpty(message, "diagnosticOccurrence").empty() ||
                (message.count == 1 && !valueOrEmpty(message, "fadeIdentity").empty());
            if (marksOccurrence) {
                UserMessage normalised = message;
                normalised.sourceOrder = 0;
                const bool seenBefore = std::find(seenOccurrences.begin(), seenOccurrences.end(),
                                                  normalised) != seenOccurrences.end();
                if (seenBefore)
                    continue;
                seenOccurrences.push_back(std::move(normalised));
            }
            const LocationIdentity identity{key, message.target, message.location};
            if (const auto found = places.find(identity); found != places.end()) {
                UserMessage& earlier = output[found->second];
                earlier.count = saturatingAdd(earlier.count, message.count);
                folded[found->second] = true;
                continue;
            }
            places.emplace(identity, output.size());
            output.push_back(std::move(message));
            folded.push_back(false);
            continue;
        }
        output.push_back(std::move(message));
        folded.push_back(false);
    }

    for (std::size_t index = 0; index < output.size(); ++index) {
        UserMessage& message = output[index];
        if (folded[index]) {
            const std::string counted =
                std::to_string(message.count) + " " + std::string(foldedUnit(*message.key));
            message.subject = message.key == Key::clip_crossfadeDropped
                                  ? message.location + " \u2014 " + counted
                                  : counted;
        }
        if (message.key == Key::plugin_trackTypeNotYet) {
            message.subject = message.location + ": " + std::to_string(message.count) + " plug-ins";
        }
    }
    return output;
}

}  // namespace

std::optional<UserMessage> userMessage(const std::exception& error, UserMessageTarget target) {
    const auto* providing = dynamic_cast<const UserMessageProvidingError*>(&error);
    if (providing != nullptr && providing->presentsUserMessage()) {
        UserMessage message = providing->userMessage();
        message.target = target;
        return message;
    }
    return std::nullopt;
}

std::optional<std::string> text(const UserMessage& message) {
    const std::vector<UserMessageGroup> groups = UserMessagePresenter::present({message});
    if (groups.empty())
        return std::nullopt;
    const UserMessageGroup& group = groups.front();
    std::vector<std::string> parts;
    if (!group.explanation.empty())
        parts.push_back(group.explanation);
    for (const std::string& item : group.items) {
        if (!item.empty())
            parts.push_back(item);
    }
    if (!group.action.empty())
        parts.push_back(group.action);
    std::string joined;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        if (index > 0)
            joined += "\n\n";
        joined += parts[index];
    }
    return joined;
}

std::optional<std::string> text(const std::exception& error, UserMessageTarget target) {
    const std::optional<UserMessage> message = userMessage(error, target);
    if (!message)
        return std::nullopt;
    return text(*message);
}

UserMessagePresentation project(const std::vector<UserMessage>& messages) {
    std::vector<UserMessage> output =
        foldCountsAndPlaces(foldMissingBuses(foldFades(dropLogOnly(messages))));
    return UserMessagePresentation{UserMessagePresenter::present(output),
                                   UserMessagePresenter::uncoveredIndices(output)};
}

}  // namespace UserMessageHostProjection
}  // namespace mavrelund
