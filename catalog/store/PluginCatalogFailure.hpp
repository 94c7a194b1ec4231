#pragma once

// The one failure of the plug-in catalogue and of the plug-in registry around it: a stable
// code callers branch on, and a short detail naming what was found wrong.

#include <optional>
#include <string>
#include <string_view>

#include "platform/EnumRaw.hpp"
#include "platform/Error.hpp"

namespace mavrelund {

// Raw values are the case names.
enum class PluginCatalogErrorCode {
    catalogUnavailable,
    catalogTooLarge,
    resourceLimit,
    invalidJSON,
    duplicateKey,
    unknownField,
    nonCanonical,
    unsupportedSchema,
    unknownKey,
    wrongDomain,
    badSignature,
    rollback,
    revisionFork,
    brokenLineage,
    semanticInvalid,
    identityCollision,
    incompleteDisposition,
    relationRevoked,
    cacheWriteFailed,
    rollbackStateFailed,
    missingInventoryAuthority,
};

MAVRELUND_ENUM_RAW(PluginCatalogErrorCode,
                   {PluginCatalogErrorCode::catalogUnavailable, "catalogUnavailable"},
                   {PluginCatalogErrorCode::catalogTooLarge, "catalogTooLarge"},
                   {PluginCatalogErrorCode::resourceLimit, "resourceLimit"},
                   {PluginCatalogErrorCode::invalidJSON, "invalidJSON"},
                   {PluginCatalogErrorCode::duplicateKey, "duplicateKey"},
                   {PluginCatalogErrorCode::unknownField, "unknownField"},
                   {PluginCatalogErrorCode::nonCanonical, "nonCanonical"},
                   {PluginCatalogErrorCode::unsupportedSchema, "unsupportedSchema"},
                   {PluginCatalogErrorCode::unknownKey, "unknownKey"},
                   {PluginCatalogErrorCode::wrongDomain, "wrongDomain"},
                   {PluginCatalogErrorCode::badSignature, "badSignature"},
                   {PluginCatalogErrorCode::rollback, "rollback"},
                   {PluginCatalogErrorCode::revisionFork, "revisionFork"},
                   {PluginCatalogErrorCode::brokenLineage, "brokenLineage"},
                   {PluginCatalogErrorCode::semanticInvalid, "semanticInvalid"},
                   {PluginCatalogErrorCode::identityCollision, "identityCollision"},
                   {PluginCatalogErrorCode::incompleteDisposition, "incompleteDisposition"},
                   {PluginCatalogErrorCode::relationRevoked, "relationRevoked"},
                   {PluginCatalogErrorCode::cacheWriteFailed, "cacheWriteFailed"},
                   {PluginCatalogErrorCode::rollbackStateFailed, "rollbackStateFailed"},
                   {PluginCatalogErrorCode::missingInventoryAuthority, "missingInventoryAuthority"})

class PluginCatalogFailure final : public Error {
  public:
    explicit PluginCatalogFailure(PluginCatalogErrorCode code, std::string detail = {});

    // The code's raw value, then ": " and the detail unless the detail is empty.
    static std::string descriptionText(PluginCatalogErrorCode code, std::string_view detail);

    bool operator==(const PluginCatalogFailure& other) const {
        return code == other.code && detail == other.detail;
    }

    PluginCatalogErrorCode code;
    std::string detail;
};

}  // namespace mavrelund
