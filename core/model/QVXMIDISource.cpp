#include "core/model/QVXMIDISource.hpp"

#include <utility>

namespace mavrelund {

QVXMIDISysEx::QVXMIDISysEx(std::int64_t tick, Bytes data,
                           std::optional<std::int64_t> positionSamples)
    : tick(tick), data(std::move(data)), positionSamples(positionSamples) {
    constexpr std::uint8_t start = 0xF0;
    constexpr std::uint8_t end = 0xF7;
    if (this->data.empty() || this->data.front() != start)
        this->data.insert(this->data.begin(), start);
    if (this->data.back() != end)
        this->data.push_back(end);
}

}  // namespace mavrelund
