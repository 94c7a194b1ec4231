#pragma once

// What the REAPER reader saw of a plug-in insert, per plug-in format. The digests are 64
// lower-case hexadecimal characters; the insert field rules tie them to the insert.

#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace mavrelund {

struct QVXRPPVST3InsertSourceObservation {
    // The VST3 class identity.
    std::string componentClassID;
    std::optional<std::string> pluginSubComp;
    std::optional<std::string> pluginVersion;
    // Digest of the plug-in's declaration in the project.
    std::string declarationSHA256;
    // Digest of its stored state.
    std::string stateSHA256;

    bool operator==(const QVXRPPVST3InsertSourceObservation&) const = default;
};
MAVRELUND_FIELDS(QVXRPPVST3InsertSourceObservation, componentClassID, pluginSubComp, pluginVersion,
                 declarationSHA256, stateSHA256)

struct QVXRPPVST2InsertSourceObservation {
    // The VST2 unique identifier.
    std::uint32_t nativeID = 0;
    std::string declarationSHA256;
    std::string stateSHA256;

    bool operator==(const QVXRPPVST2InsertSourceObservation&) const = default;
};
MAVRELUND_FIELDS(QVXRPPVST2InsertSourceObservation, nativeID, declarationSHA256, stateSHA256)

struct QVXRPPAUInsertSourceObservation {
    // The Audio Unit component codes.
    std::string type;
    std::string subtype;
    std::string manufacturer;
    std::string declarationSHA256;
    std::string stateSHA256;

    bool operator==(const QVXRPPAUInsertSourceObservation&) const = default;
};
MAVRELUND_FIELDS(QVXRPPAUInsertSourceObservation, type, subtype, manufacturer, declarationSHA256,
                 stateSHA256)

}  // namespace mavrelund
