#include "reaper/read/RPPLineCursor.hpp"

#include <cstdint>

#include "core/log/ConversionCancellationToken.hpp"
#include "reaper/read/RPPTokenizer.hpp"

namespace mavrelund {

namespace {
constexpr std::size_t cancellationCadence = 256;
}

std::string_view RPPLineCursor::takeLine() {
    if (cancellation_ != nullptr && position_ % cancellationCadence == 0) {
        cancellation_->checkCancelled();
    }
    const auto [end, newline] = ContainerBReader::findLineEnd(text_, offset_);
    const std::string_view line = text_.substr(offset_, end - offset_);
    if (newline == 0) {
        finished_ = true;
        offset_ = text_.size();
    } else {
        offset_ = end + newline;
    }
    ++position_;
    return ContainerBReader::trimLine(line);
}

void RPPLineCursor::checkCancelled() const {
    if (cancellation_ != nullptr)
        cancellation_->checkCancelled();
}

}  // namespace mavrelund

namespace mavrelund::ContainerBReader {

void skipBlock(RPPLineCursor& cursor) {
    // Depth counting instead of recursion: hostile nesting costs a counter, not stack.
    std::uint64_t depth = 1;
    while (!cursor.atEnd()) {
        const std::string_view line = cursor.takeLine();
        if (line == ">") {
            if (--depth == 0)
                return;
        } else if (!line.empty() && line.front() == '<') {
            ++depth;
        }
    }
}

}  // namespace mavrelund::ContainerBReader
