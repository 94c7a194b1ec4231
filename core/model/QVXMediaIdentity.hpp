#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Error.hpp"
#include "platform/FieldList.hpp"
#include "platform/text/TextKey.hpp"

namespace mavrelund {

// The identity of a media source of the session (a pool file), by its raw text.
// Canonically equivalent raw texts are the same identity.
struct QVXMediaIdentity {
    std::string rawValue;

    // No identity for the empty text.
    static std::optional<QVXMediaIdentity> fromRawValue(std::string rawValue) {
        if (rawValue.empty())
            return std::nullopt;
        return QVXMediaIdentity{std::move(rawValue)};
    }

    bool operator==(const QVXMediaIdentity& other) const {
        return TextKey(rawValue) == TextKey(other.rawValue);
    }
    // The order of their canonical forms, so that identities can key ordered maps.
    std::strong_ordering operator<=>(const QVXMediaIdentity& other) const {
        return TextKey(rawValue) <=> TextKey(other.rawValue);
    }
};
MAVRELUND_FIELDS(QVXMediaIdentity, rawValue)

// Media sources could not be told apart for `target`; nothing was written.
class QVXMediaIdentityError final : public Error {
  public:
    QVXMediaIdentityError(std::string target, std::vector<std::string> diagnostics)
        : Error(describe(target, diagnostics)),
          target_(std::move(target)),
          diagnostics_(std::move(diagnostics)) {}

    const std::string& target() const { return target_; }
    const std::vector<std::string>& diagnostics() const { return diagnostics_; }

    static std::string describe(const std::string& target,
                                const std::vector<std::string>& diagnostics) {
        std::string text =
            "Media source identity is ambiguous for " + target + "; no output was written.\n";
        for (std::size_t i = 0; i < diagnostics.size(); ++i) {
            if (i > 0)
                text += '\n';
            text += diagnostics[i];
        }
        return text;
    }

  private:
    std::string target_;
    std::vector<std::string> diagnostics_;
};

}  // namespace mavrelund

template <>
struct std::hash<mavrelund::QVXMediaIdentity> {
    std::size_t operator()(const mavrelund::QVXMediaIdentity& identity) const {
        return std::hash<mavrelund::TextKey>{}(mavrelund::TextKey(identity.rawValue));
    }
};
