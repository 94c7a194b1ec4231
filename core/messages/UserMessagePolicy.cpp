#include "core/messages/UserMessagePolicy.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

namespace mavrelund {
namespace UserMessagePolicy {
namespace {

// A decimal integer: an optional sign, then digits only (no spaces, no other characters),
// within the signed 64-bit range; anything else gives none.
std::optional<std::int64_t> decimalInteger(std::string_view text) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return std::nullopt;
    for (const char character : digits) {
        if (character < '0' || character > '9')
            return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    constexpr std::uint64_t largest = static_cast<std::uint64_t>(INT64_MAX);
    if (!negative) {
        if (magnitude > largest)
            return std::nullopt;
        return static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > largest + 1U)
        return std::nullopt;
    return magnitude == largest + 1U ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
}

}  // namespace

const std::set<std::string, std::less<>>& logOnlyCodes() {
    static const std::set<std::string, std::less<>> codes = {
        "track.hiddenSkipped",
        "routing.hardwareOutputs",
        "clip.silentPastEnd",
        "rpp.pluginSourceObservationSummary",
        "rpp.hardwareOutputsDisabled",
        "rpp.masterOutputPrepared",
        "rpp.hardwareOutputsReconstructed",
        "rpp.projectStartWrapped",
        "rpp.duplicateMediaName",
        "rpp.surroundPannerRead",
        "rpp.masterFolderPrepared",
        "ptx.bus-name.reserved-main",
        "ptx.marker-numbering",
        "ptx.bus-name-charset",
        "fade.legacyShapeObservation",
        "alt.versionsFiltered",
        "ptx.audioLoopExpanded",
        "ptx.midiSourceRebased",
        "rpp.trackFormatDerived",
        "rpp.mixedFormatTrack",
        "rpp.monoParentChannelSelected",
        "audioWidth.surroundUnequalSpread",
        "media.standalonePlan",
        "media.destinationPrepared",
        "ptx.crossfadeTimingQuantized",
        "group.renumbered",
        "group.colorMetadata",
        "ptx.sync-points-outside-clip",
        "group.linkPropertyLimit",
        "rpp.pluginAutomationPrerollFolded",
        "source.retainedPoolClock",
        "source.independentVideoSettings",
        "monoVariantOnStereoMainBus",
        "userHostFacts",
    };
    return codes;
}

bool isLogOnly(std::optional<UserMessageKey> key, std::optional<std::string_view> code) {
    if (key)
        return logOnlyCodes().contains(dottedName(*key));
    return code.has_value() && logOnlyCodes().contains(*code);
}

bool isLogOnly(const UserMessage& message) {
    const std::string* code = message.value("logOnlyCode");
    return isLogOnly(message.key, code ? std::optional<std::string_view>(*code) : std::nullopt);
}

std::optional<std::string> canonicalLogOnlyCode(std::string_view code, bool acceptLegacy) {
    if (logOnlyCodes().contains(code))
        return std::string(code);
    if (!acceptLegacy)
        return std::nullopt;
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> legacy = {{
        {"alt.versions-off.", "alt.versionsFiltered"},
        {"ptx.midi-source-rebase.", "ptx.midiSourceRebased"},
        {"ptx.crossfade.", "ptx.crossfadeTimingQuantized"},
    }};
    for (const auto& [prefix, canonical] : legacy) {
        if (!code.starts_with(prefix))
            continue;
        const std::string_view rest = code.substr(prefix.size());
        const std::optional<std::int64_t> number = decimalInteger(rest);
        if (number && *number >= 0)
            return std::string(canonical);
    }
    return std::nullopt;
}

}  // namespace UserMessagePolicy
}  // namespace mavrelund
