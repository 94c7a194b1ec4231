#include "core/messages/UserMessageOutputConflict.hpp"

#include <utility>

namespace mavrelund {
namespace {

std::string joined(const std::vector<std::string>& files) {
    std::string text;
    for (std::size_t index = 0; index < files.size(); ++index) {
        if (index > 0)
            text += ", ";
        text += files[index];
    }
    return text;
}

}  // namespace

UserMessageOutputConflict::UserMessageOutputConflict(std::vector<std::string> files)
    : Error("Standalone media destination conflicts with source media: " + joined(files)),
      files_(std::move(files)) {}

UserMessage UserMessageOutputConflict::userMessage() const {
    return UserMessage(UserMessageKey::output_conflict, joined(files_), "Output folder", 1,
                       UserMessageTarget::proTools, std::nullopt, 0, {});
}

}  // namespace mavrelund
