#pragma once

#include "platform/EnumRaw.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace mavrelund {

// What the Pro Tools reader saw of an AAX insert. The insert field rules require the
// insert's codes and declared channel counts to agree with it.
struct QVXPTXInsertSourceObservation {
    // Layout generation of the insert declaration catalogue the insert was found in.
    enum class CatalogShape { legacy04, legacy05, legacy06, modern09 };

    struct Identity {
        // The AAX manufacturer, product and plug-in codes: printable four-character codes.
        std::string manufacturer;
        std::string product;
        std::string configuration;
        std::optional<std::string> aaxIdentifier;

        bool operator==(const Identity&) const = default;
    };

    struct Layout {
        std::int64_t mainInputChannels = 0;
        std::int64_t mainOutputChannels = 0;

        bool operator==(const Layout&) const = default;
    };

    struct Evidence {
        // Digest of the insert's declaration in the catalogue.
        std::string declarationSHA256;
        // Digest of the insert's occurrence in its slot.
        std::string occurrenceSHA256;

        bool operator==(const Evidence&) const = default;
    };

    CatalogShape catalogShape = CatalogShape::legacy04;
    std::string displayName;
    Identity identity;
    Layout layout;
    Evidence evidence;

    bool operator==(const QVXPTXInsertSourceObservation&) const = default;
};
MAVRELUND_ENUM_RAW(QVXPTXInsertSourceObservation::CatalogShape,
                   {QVXPTXInsertSourceObservation::CatalogShape::legacy04, "legacy04"},
                   {QVXPTXInsertSourceObservation::CatalogShape::legacy05, "legacy05"},
                   {QVXPTXInsertSourceObservation::CatalogShape::legacy06, "legacy06"},
                   {QVXPTXInsertSourceObservation::CatalogShape::modern09, "modern09"})
MAVRELUND_FIELDS(QVXPTXInsertSourceObservation::Identity, manufacturer, product, configuration,
                 aaxIdentifier)
MAVRELUND_FIELDS(QVXPTXInsertSourceObservation::Layout, mainInputChannels, mainOutputChannels)
MAVRELUND_FIELDS(QVXPTXInsertSourceObservation::Evidence, declarationSHA256, occurrenceSHA256)
MAVRELUND_FIELDS(QVXPTXInsertSourceObservation, catalogShape, displayName, identity, layout,
                 evidence)

// Recorded instead of an observation when the reader found the AAX identity inconsistent:
// which of its parts.
enum class QVXPTXInsertSourceObservationIssue {
    manufacturerMismatch,
    productMismatch,
    configurationMismatch,
};
MAVRELUND_ENUM_RAW(QVXPTXInsertSourceObservationIssue,
                   {QVXPTXInsertSourceObservationIssue::manufacturerMismatch,
                    "manufacturerMismatch"},
                   {QVXPTXInsertSourceObservationIssue::productMismatch, "productMismatch"},
                   {QVXPTXInsertSourceObservationIssue::configurationMismatch,
                    "configurationMismatch"})

}  // namespace mavrelund
