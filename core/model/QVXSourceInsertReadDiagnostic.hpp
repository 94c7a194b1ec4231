#pragma once

#include "core/messages/UserMessageTarget.hpp"
#include "core/model/QVXConversionNotice.hpp"
#include "platform/EnumRaw.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace mavrelund {

// A plug-in insert (or a whole mixer) of the source that the reader could not carry across.
struct QVXSourceInsertReadDiagnostic {
    enum class Reason {
        unsupportedGeneration,
        unresolvedRack,
        automationUnreadable,
        rackUnreadable,
        sidechainSourceNotCarried,
        // Inserts on an output bus other than the main output.
        outputBusInsertNotCarried,
        // A hardware insert, which has no plug-in to convert.
        hardwareInsertNotCarried,
        // The mixer of a track, or of all tracks, was not read.
        trackMixerNotRead,
    };

    // The owning track's name (the output bus's for outputBusInsertNotCarried); absent for
    // the session or when the reader has none.
    std::optional<std::string> track;
    std::optional<std::string> trackID;
    // 0-based; absent for a whole rack or all inserts.
    std::optional<std::int64_t> slot;
    std::string plugin;
    std::string format;
    // The source the record comes from.
    std::string source;
    Reason reason = Reason::unsupportedGeneration;
    std::string detail;

    // The one-line message shown for the record: owner, plug-in, slot (counted from 1), what
    // was not carried, detail and source.
    std::string description() const;
    // "Source data omitted" for a mixer that was not read, "Plug-in inserts" otherwise.
    std::string category() const;
    // The notice of a mixer that was not read, with its catalogued user message for
    // `target`; none for every other reason.
    std::optional<QVXConversionNotice> conversionNotice(UserMessageTarget target) const;

    bool operator==(const QVXSourceInsertReadDiagnostic&) const = default;
};
MAVRELUND_FIELDS(QVXSourceInsertReadDiagnostic, track, trackID, slot, plugin, format, source,
                 reason, detail)
MAVRELUND_ENUM_RAW(
    QVXSourceInsertReadDiagnostic::Reason,
    {QVXSourceInsertReadDiagnostic::Reason::unsupportedGeneration, "unsupportedGeneration"},
    {QVXSourceInsertReadDiagnostic::Reason::unresolvedRack, "unresolvedRack"},
    {QVXSourceInsertReadDiagnostic::Reason::automationUnreadable, "automationUnreadable"},
    {QVXSourceInsertReadDiagnostic::Reason::rackUnreadable, "rackUnreadable"},
    {QVXSourceInsertReadDiagnostic::Reason::sidechainSourceNotCarried, "sidechainSourceNotCarried"},
    {QVXSourceInsertReadDiagnostic::Reason::outputBusInsertNotCarried, "outputBusInsertNotCarried"},
    {QVXSourceInsertReadDiagnostic::Reason::hardwareInsertNotCarried, "hardwareInsertNotCarried"},
    {QVXSourceInsertReadDiagnostic::Reason::trackMixerNotRead, "trackMixerNotRead"})

}  // namespace mavrelund
