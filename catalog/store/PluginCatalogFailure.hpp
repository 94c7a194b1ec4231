#pragma once

#include "platform/EnumRaw.hpp"
#include "platform/Error.hpp"

#include <string>

namespace mavrelund {

// The closed set of failure classes of the plug-in catalogue and of everything that reports
// through it; each raw text is the case name.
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

// The one failure of the catalogue: a code callers branch on and a short detail for logs.
// Its text is the code's raw text, followed by ": " and the detail when there is one.
class PluginCatalogFailure final : public Error {
  public:
    PluginCatalogFailure(PluginCatalogErrorCode code, std::string detail);

    PluginCatalogErrorCode code() const { return code_; }
    const std::string& detail() const { return detail_; }

    bool operator==(const PluginCatalogFailure& other) const {
        return code_ == other.code_ && detail_ == other.detail_;
    }

  private:
    PluginCatalogErrorCode code_;
    std::string detail_;
};

}  // namespace mavrelund
