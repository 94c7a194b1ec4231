#include "core/messages/UserMessageGroup.hpp"

#include <algorithm>

namespace mavrelund {

std::vector<std::string> UserMessageGroup::visibleItems() const {
    const std::size_t shown = std::min(items.size(), visibleItemLimit);
    return std::vector<std::string>(items.begin(), items.begin() + shown);
}

std::int64_t UserMessageGroup::hiddenItemCount() const {
    return items.size() > visibleItemLimit
               ? static_cast<std::int64_t>(items.size() - visibleItemLimit)
               : 0;
}

std::optional<std::string> UserMessageGroup::moreItemsText() const {
    const std::int64_t hidden = hiddenItemCount();
    if (hidden == 0)
        return std::nullopt;
    return "and " + std::to_string(hidden) + " more";
}

}  // namespace mavrelund
