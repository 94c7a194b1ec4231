#include "core/model/QVXSteinbergInsertRouting.hpp"

namespace mavrelund {
namespace {

bool matches(const std::vector<QVXSteinbergInsertRouting::Channel>& channels,
             const std::vector<std::uint64_t>& speakers) {
    if (channels.empty() || channels.size() != speakers.size())
        return false;
    for (std::size_t index = 0; index < channels.size(); ++index) {
        const QVXSteinbergInsertRouting::Channel& channel = channels[index];
        if (channel.speaker != speakers[index] || channel.connections.size() != 1)
            return false;
        const QVXSteinbergInsertRouting::Connection& connection = channel.connections.front();
        if (connection.id != 0 || connection.arrangementIndex != 0 ||
            connection.speaker != channel.speaker) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool QVXSteinbergInsertRouting::isDirect(const std::vector<std::uint64_t>& previousOutputSpeakers,
                                         const std::vector<std::uint64_t>& inputSpeakers) const {
    return matches(previousOutput, previousOutputSpeakers) && matches(input, inputSpeakers);
}

}  // namespace mavrelund
