#include "core/model/QVXSourceInsertReadDiagnostic.hpp"

#include "core/messages/UserMessage.hpp"
#include "core/messages/UserMessageKey.hpp"

#include <string_view>

namespace mavrelund {
namespace {

using Reason = QVXSourceInsertReadDiagnostic::Reason;

// The slot counted from 1. The largest slot has no 64-bit successor; its text is written
// from the unsigned value instead of overflowing.
std::string oneBasedSlotText(std::int64_t slot) {
    if (slot >= 0)
        return std::to_string(static_cast<std::uint64_t>(slot) + 1);
    return std::to_string(slot + 1);
}

}  // namespace

std::string QVXSourceInsertReadDiagnostic::description() const {
    const std::string owner = track ? "track '" + *track + "'" : "session";
    std::string pluginLabel = plugin.empty() ? "plug-in insert" : plugin;
    const std::string formatText = format.empty() ? "" : " [" + format + "]";
    pluginLabel += formatText;
    std::string slotText;
    if (slot) {
        slotText = " (insert " + oneBasedSlotText(*slot) + ")";
    } else {
        slotText = track ? " rack" : "s";
    }
    const std::string detailText = detail.empty() ? "" : " (" + detail + ")";
    const std::string sourceText = "; source " + source;

    switch (reason) {
        case Reason::outputBusInsertNotCarried:
            return "output bus '" + track.value_or("") + "': " + pluginLabel + slotText +
                   ": not carried (only the main output's inserts convert)" + detailText +
                   sourceText;
        case Reason::sidechainSourceNotCarried:
            return owner + ": " + pluginLabel + slotText + ": side-chain source not carried" +
                   detailText + sourceText;
        case Reason::hardwareInsertNotCarried:
            return owner + ": hardware insert '" + plugin + "'" + formatText + slotText +
                   ": not carried (no plug-in to convert)" + detailText + sourceText;
        case Reason::trackMixerNotRead:
            return (track ? "track '" + *track + "'" : std::string("all tracks")) +
                   ": mixer not read (volume, pan, output, sends, inserts, automation not "
                   "carried)" +
                   detailText + sourceText;
        case Reason::unsupportedGeneration:
        case Reason::unresolvedRack:
        case Reason::automationUnreadable:
        case Reason::rackUnreadable:
            break;
    }
    return owner + ": " + pluginLabel + slotText +
           ": inserts not read: " + std::string(toRaw(reason)) + detailText + sourceText;
}

std::string QVXSourceInsertReadDiagnostic::category() const {
    return reason == Reason::trackMixerNotRead ? "Source data omitted" : "Plug-in inserts";
}

std::optional<QVXConversionNotice> QVXSourceInsertReadDiagnostic::conversionNotice(
    UserMessageTarget target) const {
    if (reason != Reason::trackMixerNotRead)
        return std::nullopt;
    const std::string subject = track.value_or("All tracks");
    UserMessage message(UserMessageKey::source_partNotRead, subject, "Mixer", 1, target,
                        std::nullopt, 0, {});
    message.insertOccurrence = std::nullopt;
    message.pluginOccurrenceIsOmitted = false;
    message.automationLanes = {};
    message.automationLocations = {};
    return QVXConversionNotice(description(), std::string("source.sectionOmitted"), std::nullopt,
                               subject, std::nullopt, std::move(message), std::nullopt);
}

}  // namespace mavrelund
