#pragma once

#include "platform/FieldList.hpp"

#include <cstdint>
#include <vector>

namespace mavrelund {

// The speaker routing of a Cubase/Nuendo insert: the channels of the previous stage's
// output ("Prev Output Connections") and of the insert's input ("Input"), in channel order.
struct QVXSteinbergInsertRouting {
    struct Connection {
        std::int64_t id = 0;
        // The channel's index in its speaker arrangement.
        std::int64_t arrangementIndex = 0;
        std::uint64_t speaker = 0;

        bool operator==(const Connection&) const = default;
    };

    struct Channel {
        std::uint64_t speaker = 0;
        std::vector<Connection> connections;

        bool operator==(const Channel&) const = default;
    };

    std::vector<Channel> previousOutput;
    std::vector<Channel> input;

    // A plain one-to-one routing for the given speaker arrangements: both channel lists are
    // not empty, name exactly these speakers in order, and every channel has a single
    // connection with id and arrangement index 0 to its own speaker.
    bool isDirect(const std::vector<std::uint64_t>& previousOutputSpeakers,
                  const std::vector<std::uint64_t>& inputSpeakers) const;

    bool operator==(const QVXSteinbergInsertRouting&) const = default;
};
MAVRELUND_FIELDS(QVXSteinbergInsertRouting::Connection, id, arrangementIndex, speaker)
MAVRELUND_FIELDS(QVXSteinbergInsertRouting::Channel, speaker, connections)
MAVRELUND_FIELDS(QVXSteinbergInsertRouting, previousOutput, input)

}  // namespace mavrelund
