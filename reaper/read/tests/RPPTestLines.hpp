#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reaper/read/RPPLineCursor.hpp"
#include "reaper/read/RPPTokenizer.hpp"

namespace mavrelund {

// A block body for a block reader: the text's lines and a cursor on its first line, as the
// reader finds them after an opening line. The text lives as long as the cursor.
class RPPTestLines {
  public:
    explicit RPPTestLines(std::string text,
                          const ConversionCancellationToken* cancellation = nullptr)
        : text_(std::move(text)),
          lines_(ContainerBReader::splitLines(text_)),
          cursor_(text_, cancellation) {}
    RPPTestLines(const RPPTestLines&) = delete;
    RPPTestLines& operator=(const RPPTestLines&) = delete;

    RPPLineCursor& cursor() { return cursor_; }
    // The trimmed line the cursor stands on, or "<end>".
    std::string next() const {
        if (cursor_.atEnd())
            return "<end>";
        return std::string(ContainerBReader::trimLine(lines_[cursor_.position()]));
    }

  private:
    std::string text_;
    std::vector<std::string_view> lines_;
    RPPLineCursor cursor_;
};

}  // namespace mavrelund
