#pragma once

#include "platform/EnumRaw.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// One device port of a hardware path. A `connected` port names both its device and its
// port; an `unknown` or `disconnected` one names neither.
struct QVXHardwarePort {
    enum class State { unknown, disconnected, connected };

    State state = State::unknown;
    std::optional<std::string> deviceID;
    std::optional<std::string> portName;

    bool operator==(const QVXHardwarePort&) const = default;
};
MAVRELUND_ENUM_RAW(QVXHardwarePort::State, {QVXHardwarePort::State::unknown, "unknown"},
                   {QVXHardwarePort::State::disconnected, "disconnected"},
                   {QVXHardwarePort::State::connected, "connected"})
MAVRELUND_FIELDS(QVXHardwarePort, state, deviceID, portName)

// A hardware input or output path of the session's I/O setup; buses refer to one by its
// position in the session's list.
struct QVXHardwarePath {
    std::string name;
    // Hardware channel numbers in channel order, each greater than zero.
    std::vector<std::int64_t> channels;
    // The device ports, where the source names them.
    std::optional<std::vector<QVXHardwarePort>> ports;

    bool operator==(const QVXHardwarePath&) const = default;
};
MAVRELUND_FIELDS(QVXHardwarePath, name, channels, ports)

}  // namespace mavrelund
