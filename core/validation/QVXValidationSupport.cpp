#include "core/validation/QVXValidationSupport.hpp"

#include "platform/CheckedArithmetic.hpp"
#include "platform/text/Text.hpp"

#include <limits>
#include <optional>
#include <utility>

namespace mavrelund::QVXModelValidation {
namespace {}  // namespace

void failInvalid(std::string path, std::string reason) {
    throw QVXError::invalidValue(std::move(path), std::move(reason));
}

void failMissing(std::string path) {
    throw QVXError::missingField(std::move(path));
}

bool sameText(std::string_view a, std::string_view b) {
    return a == b || Text::canonicallyEqual(a, b);
}

bool isCanonicalPositiveUInt64(std::string_view text) {
    if (text.empty() || text.size() > 20 || text.front() == '0')
        return false;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        const std::optional<std::uint64_t> shifted = checkedMul(value, std::uint64_t{10});
        if (!shifted)
            return false;
        const std::optional<std::uint64_t> next =
            checkedAdd(*shifted, static_cast<std::uint64_t>(c - '0'));
        if (!next)
            return false;
        value = *next;
    }
    return true;
}

bool contains(const TrackIndex& index, std::string_view trackID) {
    return index.find(TextKey(trackID)) != index.end();
}

}  // namespace mavrelund::QVXModelValidation
