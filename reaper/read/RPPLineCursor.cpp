#include "reaper/read/RPPLineCursor.hpp"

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
