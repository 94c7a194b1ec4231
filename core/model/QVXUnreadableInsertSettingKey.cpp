#include "core/model/QVXUnreadableInsertSettingKey.hpp"

#include "core/model/QVXInsert.hpp"
#include "platform/HashCombine.hpp"

#include <utility>

namespace mavrelund {

std::optional<QVXUnreadableInsertSettingKey> QVXUnreadableInsertSettingKey::of(
    const QVXInsert& insert, Setting setting) {
    if (!insert.sourceInstanceID || insert.sourceInstanceID->empty())
        return std::nullopt;
    return QVXUnreadableInsertSettingKey{*insert.sourceInstanceID, std::move(setting)};
}

std::size_t QVXUnreadableInsertSettingKey::hashValue() const {
    std::size_t seed = 0;
    hashCombine(seed, sourceInstanceID);
    hashCombine(seed, setting.index());
    if (const Curve* curve = std::get_if<Curve>(&setting)) {
        hashCombine(seed, curve->id);
        hashCombine(seed, curve->index);
        hashCombine(seed, curve->registrationIndex);
    }
    return seed;
}

}  // namespace mavrelund
