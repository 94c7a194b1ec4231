#include "catalog/preflight/DiagnosticGrouping.hpp"

#include <set>
#include <unordered_map>

namespace mavrelund::DiagnosticGrouping {

std::vector<Group> group(const std::vector<RPPPreflightReport::Entry>& entries) {
    std::vector<std::string> keys;
    std::unordered_map<std::string, std::vector<RPPPreflightReport::Entry>> lists;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RPPPreflightReport::Entry& entry = entries[i];
        std::string key;
        if (entry.problem) {
            key = entry.category + '\x1F' + std::string(severityName(entry.severity)) + '\x1F' +
                  *entry.problem;
        } else {
            key = "#" + std::to_string(i);
        }
        auto [place, inserted] = lists.try_emplace(key);
        if (inserted)
            keys.push_back(key);
        place->second.push_back(entry);
    }

    std::vector<Group> groups;
    groups.reserve(keys.size());
    for (std::string& key : keys) {
        Group result;
        result.entries = std::move(lists.at(key));
        const RPPPreflightReport::Entry& first = result.entries.front();
        result.problem = first.problem;
        result.category = first.category;
        result.severity = first.severity;
        if (first.problem) {
            std::set<std::string> seen;
            for (const RPPPreflightReport::Entry& entry : result.entries) {
                if (entry.subject && seen.insert(*entry.subject).second)
                    result.subjects.push_back(*entry.subject);
            }
            result.explanation = first.explanation ? *first.explanation : first.message;
        } else {
            result.explanation = first.message;
        }
        result.id = std::move(key);
        groups.push_back(std::move(result));
    }
    return groups;
}

}  // namespace mavrelund::DiagnosticGrouping
