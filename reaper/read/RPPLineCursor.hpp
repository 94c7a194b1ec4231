#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace mavrelund {

class ConversionCancellationToken;

// The lines of one project text and the position of the next line to read, shared by every
// block reader of one read. Reading a line checks the optional cancellation token before each
// line whose index is a multiple of 256.
class RPPLineCursor {
  public:
    RPPLineCursor(std::span<const std::string_view> lines,
                  const ConversionCancellationToken* cancellation = nullptr,
                  std::size_t position = 0)
        : lines_(lines), cancellation_(cancellation), position_(position) {}

    bool atEnd() const { return position_ >= lines_.size(); }
    std::size_t position() const { return position_; }
    std::span<const std::string_view> lines() const { return lines_; }
    const ConversionCancellationToken* cancellation() const { return cancellation_; }

    // The next line, trimmed; the cursor moves past it. Throws the cancellation error when
    // the token was cancelled and the line's index is a multiple of 256. Must not be called
    // at the end.
    std::string_view takeLine();

    // Throws the cancellation error when a token was given and it was cancelled.
    void checkCancelled() const;

  private:
    std::span<const std::string_view> lines_;
    const ConversionCancellationToken* cancellation_;
    std::size_t position_;
};

}  // namespace mavrelund

namespace mavrelund::ContainerBReader {

// Consumes the rest of a block whose opening line was just read, nested blocks included.
// A block that is never closed ends at the end of the text.
void skipBlock(RPPLineCursor& cursor);

}  // namespace mavrelund::ContainerBReader
