#include "core/messages/UserMessageCopy.hpp"

#include <initializer_list>
#include <utility>

namespace mavrelund {
namespace {

bool isSteinberg(UserMessageTarget target) {
    return target == UserMessageTarget::cubase || target == UserMessageTarget::nuendo;
}

bool valueEquals(const UserMessage& message, const std::string& name, std::string_view text) {
    const std::string* found = message.value(name);
    return found != nullptr && *found == text;
}

// Replaces every occurrence of `placeholder` in `text`; the inserted text is not searched.
std::string replacingAll(std::string text, std::string_view placeholder,
                         std::string_view replacement) {
    std::string::size_type position = 0;
    while ((position = text.find(placeholder, position)) != std::string::npos) {
        text.replace(position, placeholder.size(), replacement);
        position += replacement.size();
    }
    return text;
}

// A variant keeps the section, severity and order of its key's catalogue entry.
UserMessageCopy variantOf(UserMessageKey key, std::string heading, std::string explanation,
                          std::string itemFormat, std::string action) {
    const UserMessageCopy& base = UserMessageCopy::catalogue().at(key);
    return UserMessageCopy{std::move(heading), std::move(explanation), std::move(itemFormat),
                           std::move(action),  base.section,           base.severity,
                           base.order};
}

std::optional<std::string> multiMonoExplanation(const UserMessage& message) {
    if (!message.hasMarker("reasonDetail"))
        return std::nullopt;
    const std::string* code = message.value("reasonCode");
    if (code == nullptr)
        return std::nullopt;
    if (*code == "multiMonoChannelsUnsupported") {
        return "This multi-mono plug-in can't run at this track's channel width in {DAW}, so it "
               "was left out.";
    }
    if (*code == "multiMonoStateLawUnproven") {
        return "This multi-mono plug-in's settings can't be transferred reliably to {DAW} yet, "
               "so it was left out.";
    }
    if (*code == "multiMonoUnlinked") {
        return "This multi-mono plug-in uses different settings per channel, which can't be "
               "transferred to {DAW} yet, so it was left out.";
    }
    return std::nullopt;
}

}  // namespace

const UserMessageCopy& UserMessageCopy::numericReadFailure() {
    static const UserMessageCopy copy{
        "Failed",
        "Mavrelund couldn't read this session.",
        "{subject}",
        "Check the affected track or item in REAPER, correct the value, save the project, and "
        "try again.",
        UserMessageSection::mustFix,
        UserMessageSeverity::blocker,
        0};
    return copy;
}

std::optional<UserMessageCopy> UserMessageCopy::copy(const UserMessage& message) {
    if (!message.key)
        return std::nullopt;
    const UserMessageKey key = *message.key;
    using Key = UserMessageKey;

    if (key == Key::plugin_multiMono) {
        if (auto explanation = multiMonoExplanation(message)) {
            UserMessageCopy copy = catalogue().at(key);
            copy.explanation = std::move(*explanation);
            return copy;
        }
    }
    if (key == Key::plugin_automationNotCarried &&
        message.hasMarker("automationStartApproximated")) {
        return variantOf(key, "Automation start value",
                         "The automation value at the project start was approximated. Later "
                         "points were kept.",
                         "{subject} — {parameter} on {location} (slot {slot})", "");
    }
    if (key == Key::track_vca && message.target == UserMessageTarget::proTools &&
        valueEquals(message, "groupLimit", "104")) {
        return variantOf(key, "Groups",
                         "Pro Tools allows at most 104 groups, so these groups were not created. "
                         "Their tracks were converted.",
                         "{subject}", "");
    }
    if (key == Key::track_vca && isSteinberg(message.target) &&
        valueEquals(message, "targetLimit", "vcaMute")) {
        return variantOf(key, "VCA mute",
                         "{DAW} VCA faders have no mute, so the VCA mute was not transferred.",
                         "{location} — {subject}", "");
    }
    if (key == Key::session_frameRate && message.hasMarker("targetRateFallback")) {
        return variantOf(key, "Frame rate",
                         "{DAW} has no {sourcefps} frame rate, so the session uses {fps}.", "",
                         "Set the frame rate in {DAW}.");
    }
    if (key == Key::media_missing && message.count == 1) {
        return variantOf(key, "Missing",
                         "1 media file isn't available on this computer. Its clips remain linked "
                         "but offline until you relink the file.",
                         "{subject}", "Relink it in {DAW}.");
    }
    if (key == Key::clip_coveredOverlapRemoved && message.hasMarker("keptUnder") &&
        isSteinberg(message.target)) {
        return variantOf(key, "Covered clips kept underneath",
                         "These clips sounded in REAPER but are fully covered by another clip. "
                         "Extra overlap tracks are off, so they are kept underneath and no longer "
                         "sound.",
                         "{location} — {subject}",
                         "To keep these clips sounding, untick “Trim overlapping clips”, enable "
                         "“Create extra tracks for simultaneously sounding clips” and convert "
                         "again.");
    }
    if (key == Key::read_failed && message.hasMarker("numericReadFailure")) {
        return numericReadFailure();
    }
    return catalogue().at(key);
}

int UserMessageCopy::variant(const UserMessage& message) {
    if (!message.key)
        return 0;
    using Key = UserMessageKey;
    switch (*message.key) {
        case Key::read_failed:
            return message.hasMarker("numericReadFailure") ? 1 : 0;
        case Key::plugin_automationNotCarried:
            return message.hasMarker("automationStartApproximated") ? 1 : 0;
        case Key::session_frameRate:
            return message.hasMarker("targetRateFallback") ? 1 : 0;
        case Key::track_vca:
            if (message.target == UserMessageTarget::proTools &&
                valueEquals(message, "groupLimit", "104")) {
                return 1;
            }
            if (isSteinberg(message.target) && valueEquals(message, "targetLimit", "vcaMute")) {
                return 2;
            }
            return 0;
        default:
            return 0;
    }
}

std::string UserMessageCopy::presentationArea(const UserMessage& message) {
    if (!message.key)
        return "Source structure";
    using Key = UserMessageKey;
    const Key key = *message.key;
    if (key == Key::source_partNotRead) {
        return message.location.empty() ? "Source structure" : "{location}";
    }
    if (isPluginMessage(key))
        return "Plug-ins";

    static const std::map<Key, std::string_view> areas = [] {
        std::map<Key, std::string_view> byKey;
        const auto file = [&](std::string_view area, std::initializer_list<Key> keys) {
            for (const Key each : keys)
                byKey.emplace(each, area);
        };
        file("Files", {Key::media_identityConflict, Key::media_missing, Key::media_copyFailed,
                       Key::media_unreadable, Key::media_unsupportedFormat, Key::media_converted});
        file("Timing", {Key::session_tooLong, Key::session_frameRate, Key::session_timebase,
                        Key::session_tempoRamp});
        file("Panning", {Key::session_panLaw, Key::session_trackPanLaw, Key::clip_pan,
                         Key::routing_surroundPanAutomation, Key::routing_surroundPanSimplified,
                         Key::routing_widthAutomation, Key::routing_sendPanSimplified});
        file("Video", {Key::clip_videoRetimed, Key::clip_videoMuted, Key::clip_videoNotPlaced});
        file("Fades",
             {Key::clip_fadeNotWritten, Key::clip_fadeApproximated, Key::clip_fadesShortened});
        file("Clip gain", {Key::clip_gainNotWritten});
        file("Crossfades", {Key::clip_crossfadeDropped});
        file("Routing", {Key::routing_sidechainNotSet, Key::routing_tooManySends,
                         Key::routing_preFxSend, Key::routing_downmix, Key::routing_notConnected,
                         Key::routing_sendNotCreated, Key::routing_busNotCreated});
        file("Outputs", {Key::routing_hardwareOutputTooWide, Key::routing_hardwareOutputs});
        return byKey;
    }();
    if (const auto found = areas.find(key); found != areas.end()) {
        return std::string(found->second);
    }
    const std::optional<UserMessageCopy> chosen = copy(message);
    return chosen ? chosen->heading : std::string();
}

std::string UserMessageCopy::missingMediaNote(std::int64_t count,
                                              std::string_view applicationName) {
    if (count <= 0)
        return {};
    const UserMessage message(UserMessageKey::media_missing, "", "", count,
                              UserMessageTarget::proTools);
    const std::optional<UserMessageCopy> chosen = copy(message);
    if (!chosen)
        return {};
    return replacingAll(chosen->explanation, "{N}", std::to_string(count)) + " " +
           replacingAll(chosen->action, "{DAW}", applicationName);
}

}  // namespace mavrelund
