#include "orchestration/sources/FormatUnavailable.hpp"

#include "platform/text/TextCase.hpp"

namespace mavrelund {

namespace {

std::string unavailableText(FormatUnavailable::Direction direction, const std::string& extension) {
    const char* verb = direction == FormatUnavailable::Direction::reading ? "Reading" : "Writing";
    return std::string(verb) + " ." + extension + " files is unavailable in this build.";
}

}  // namespace

FormatUnavailable::FormatUnavailable(Direction direction, const std::string& extension)
    : Error(unavailableText(direction, Text::lowercased(extension))),
      direction_(direction),
      extension_(Text::lowercased(extension)) {}

}  // namespace mavrelund
