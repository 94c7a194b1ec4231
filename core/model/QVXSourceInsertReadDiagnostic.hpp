#pragma once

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
