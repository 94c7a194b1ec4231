#include "core/messages/UserMessageSection.hpp"
#include "core/messages/UserMessageSeverity.hpp"
#include "core/messages/UserMessageTarget.hpp"

namespace mavrelund {

std::string_view displayName(UserMessageTarget target) {
    switch (target) {
        case UserMessageTarget::proTools:
            return "Pro Tools";
        case UserMessageTarget::reaper:
            return "REAPER";
        case UserMessageTarget::cubase:
            return "Cubase";
        case UserMessageTarget::nuendo:
            return "Nuendo";
    }
    return {};
}

std::string_view title(UserMessageSection section) {
    switch (section) {
        case UserMessageSection::files:
            return "Files";
        case UserMessageSection::plugins:
            return "Plug-ins";
        case UserMessageSection::worthALook:
            return "Worth a look";
        case UserMessageSection::automatic:
            return "What's handled automatically";
        case UserMessageSection::mustFix:
            return "Must fix before converting";
    }
    return {};
}

std::optional<UserMessageSection> userMessageSectionFromInteger(std::int64_t value) {
    if (value < 0 || value > 4)
        return std::nullopt;
    return static_cast<UserMessageSection>(value);
}

std::optional<UserMessageSeverity> userMessageSeverityFromInteger(std::int64_t value) {
    if (value < 0 || value > 3)
        return std::nullopt;
    return static_cast<UserMessageSeverity>(value);
}

}  // namespace mavrelund
