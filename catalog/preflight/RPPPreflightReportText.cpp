#include "catalog/preflight/RPPPreflightReport.hpp"

#include "core/log/ConversionLog.hpp"

#include <map>
#include <string_view>

namespace mavrelund {

namespace {

std::string_view severityMark(RPPPreflightReport::Entry::Severity severity) {
    switch (severity) {
        case RPPPreflightReport::Entry::Severity::info:
            return "  \u2139";
        case RPPPreflightReport::Entry::Severity::warn:
            return "  \u26A0";
        case RPPPreflightReport::Entry::Severity::error:
            return "  \u2717";
    }
    return "  \u2139";
}

}  // namespace

std::string RPPPreflightReport::renderText(const std::function<void(const Entry&)>& log) const {
    std::vector<const Entry*> visible;
    for (const Entry& entry : entries) {
        if (!entry.isLogOnly())
            visible.push_back(&entry);
    }
    for (const Entry& entry : entries) {
        if (entry.isLogOnly() && log)
            log(entry);
    }

    std::string text = "Preflight Report\n================\n";
    if (sessionSampleRate > 0) {
        text += "  Session SR: " + std::to_string(sessionSampleRate) + " Hz (from " +
                (sessionSampleRateOrigin == SROrigin::fromFiles ? "files" : "RPP") + ")\n";
    }
    text += "  Tracks: " + std::to_string(trackCount) + "\n";
    text += "  Clips:  " + std::to_string(clipCount) + "\n";
    text += "  Fades:  " + std::to_string(fadeCount) + "\n";
    text += "  Markers:" + std::to_string(markerCount) + "\n";
    text += "  Buses:  " + std::to_string(busCount) + "\n";
    text += "  Sends:  " + std::to_string(sendCount) + "\n";
    if (visible.empty()) {
        text += "\nNo warnings \u2014 clean conversion.\n";
        return text;
    }
    text += "\nWarnings (" + std::to_string(visible.size()) + "):\n";

    std::vector<std::string> order;
    std::map<std::string, std::vector<const Entry*>> groups;
    for (const Entry* entry : visible) {
        auto [place, inserted] = groups.try_emplace(entry->category);
        if (inserted)
            order.push_back(entry->category);
        place->second.push_back(entry);
    }
    for (const std::string& category : order) {
        const std::vector<const Entry*>& group = groups.at(category);
        text += "\n  " + category + " \u2014 " + std::to_string(group.size()) + " item" +
                (group.size() == 1 ? "" : "s") + ":\n";
        for (const Entry* entry : group) {
            text += "  ";
            text += severityMark(entry->severity);
            text += " " + entry->description() + "\n";
        }
    }
    return text;
}

std::string RPPPreflightReport::renderText() const {
    return renderText([](const Entry& entry) { ConversionLog::log(entry.description()); });
}

}  // namespace mavrelund
