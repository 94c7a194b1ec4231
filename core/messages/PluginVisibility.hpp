#pragma once

#include "platform/FieldList.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {

// The built-in list of plug-ins hidden for a time, at the owner's decision, from the
// plug-in library, the scans and the wizard, and the test whether a plug-in known under
// some names (display name, bundle file name, a path) is on it.
struct PluginVisibility {
    struct Entry {
        // Lower-case ASCII letters and digits only, no separators.
        std::string key;
        std::string name;
        // Why it is hidden, as shown to people.
        std::string reason;
        // Year-month-day as recorded with the decision; not interpreted.
        std::string ownerDate;

        bool operator==(const Entry&) const = default;
    };

    // In list order; the first entry that matches wins.
    static const std::vector<Entry>& entries();

    // The first entry of the list that any of the candidate names matches, or none.
    static std::optional<Entry> hiddenEntry(const std::vector<std::string>& candidates);

    // The lower-case ASCII tokens of one candidate name, after path and format prefixes are
    // removed. Letters outside ASCII vanish from the tokens.
    static std::vector<std::string> nameTokens(std::string_view name);

    // True when the tokens, joined in order, spell the entry's key, optionally followed by
    // "mono", "stereo" or "monostereo" within the token that completes it.
    static bool matches(const std::vector<std::string>& tokens, const Entry& entry);
};
MAVRELUND_FIELDS(PluginVisibility::Entry, key, name, reason, ownerDate)

}  // namespace mavrelund
