#pragma once

#include <cstddef>
#include <string_view>

namespace mavrelund {

class ConversionCancellationToken;

// The lines of one project text and the position of the next line to read, shared by every
// block reader of one read. Lines are cut from the text as they are taken, at the same newline
// characters as ContainerBReader::splitLines, so a read never holds a list of all lines.
// Reading a line checks the optional cancellation token before each line whose index is a
// multiple of 256. The text must outlive the cursor and every line it returned.
class RPPLineCursor {
  public:
    explicit RPPLineCursor(std::string_view text,
                           const ConversionCancellationToken* cancellation = nullptr)
        : text_(text), cancellation_(cancellation) {}

    bool atEnd() const { return finished_; }
    // The index of the next line in the whole text.
    std::size_t position() const { return position_; }
    const ConversionCancellationToken* cancellation() const { return cancellation_; }

    // The next line, trimmed; the cursor moves past it. Throws the cancellation error when
    // the token was cancelled and the line's index is a multiple of 256. Must not be called
    // at the end.
    std::string_view takeLine();

    // Throws the cancellation error when a token was given and it was cancelled.
    void checkCancelled() const;

  private:
    std::string_view text_;
    const ConversionCancellationToken* cancellation_;
    std::size_t offset_ = 0;    // where the next line starts in the text
    std::size_t position_ = 0;  // its index
    bool finished_ = false;     // the last line (the one after the last newline) was taken
};

}  // namespace mavrelund
