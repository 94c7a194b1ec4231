#include "core/messages/UserMessagePolicy.hpp"

#include "platform/text/DecimalInteger.hpp"

#include <array>
#include <cstdint>
#include <utility>

namespace mavrelund {
namespace UserMessagePolicy {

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
        const std::optional<std::int64_t> number = parseDecimalInteger(rest);
        if (number && *number >= 0)
            return std::string(canonical);
    }
    return std::nullopt;
}

}  // namespace UserMessagePolicy
}  // namespace mavrelund
