#pragma once

#include "core/messages/UserMessageProvidingError.hpp"
#include "platform/Error.hpp"

#include <exception>
#include <string>

namespace mavrelund::ProductionQVXSourceOrchestrator {

// The error of a source read: a source whose extension no reader takes, or a reader's failure
// wrapped with the format it was read as. Both present the "read failed" user message.
class SourceError final : public Error, public UserMessageProvidingError {
  public:
    enum class Kind { unsupportedFormat, readFailed };

    // Text: "Unsupported production source format: ." + `extension` (as written); debugging
    // text: "unsupportedFormat(" + `extension` as a quoted, escaped literal + ")".
    static SourceError unsupportedFormat(std::string extension);
    // Both texts are those of `underlying`. `format` is the lower-cased extension the reader
    // was chosen by.
    static SourceError readFailed(std::string format, std::exception_ptr underlying);

    Kind kind() const { return kind_; }
    // The extension of unsupportedFormat, as written.
    const std::string& extension() const { return extension_; }
    // The format of readFailed.
    const std::string& format() const { return format_; }
    // The reader's error of readFailed; null for unsupportedFormat.
    const std::exception_ptr& underlying() const { return underlying_; }

    std::string debugDescription() const override;
    // Key read_failed, no subject or location, count 1, target proTools, no values.
    UserMessage userMessage() const override;

  private:
    SourceError(Kind kind, std::string text, std::string debugText, std::string extension,
                std::string format, std::exception_ptr underlying);

    Kind kind_;
    std::string debugText_;
    std::string extension_;
    std::string format_;
    std::exception_ptr underlying_;
};

// `text` as a double-quoted literal: quotation mark, backslash, tab, line feed, carriage
// return and NUL escaped with a backslash, other control characters as \u{hex}.
std::string quotedLiteral(const std::string& text);

}  // namespace mavrelund::ProductionQVXSourceOrchestrator
