#pragma once

#include "platform/FieldList.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace mavrelund {

struct QVXInsert;

// One setting of one plug-in insert that the source held but could not be read. Writers keep
// a set of these so that each unreadable setting is reported once per conversion.
struct QVXUnreadableInsertSettingKey {
    // The insert's wet (mix) setting.
    struct Wet {
        bool operator==(const Wet&) const = default;
    };
    // The automation lane of one plug-in parameter, as the parameter names it.
    struct Curve {
        std::string id;
        std::int64_t index = 0;
        bool registrationIndex = false;
        bool operator==(const Curve&) const = default;
    };
    using Setting = std::variant<Wet, Curve>;

    std::string sourceInstanceID;
    Setting setting;

    // The key of `setting` on `insert`; none when the insert has no source instance id or an
    // empty one, so that such an insert is reported each time it is met.
    static std::optional<QVXUnreadableInsertSettingKey> of(const QVXInsert& insert,
                                                           Setting setting);

    bool operator==(const QVXUnreadableInsertSettingKey&) const = default;
    std::size_t hashValue() const;
};
MAVRELUND_FIELDS(QVXUnreadableInsertSettingKey, sourceInstanceID, setting)
MAVRELUND_FIELDS(QVXUnreadableInsertSettingKey::Curve, id, index, registrationIndex)

}  // namespace mavrelund

template <>
struct std::hash<mavrelund::QVXUnreadableInsertSettingKey> {
    std::size_t operator()(const mavrelund::QVXUnreadableInsertSettingKey& key) const {
        return key.hashValue();
    }
};
