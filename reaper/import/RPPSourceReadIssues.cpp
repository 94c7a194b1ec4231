#include "reaper/import/RPPSourceReadIssues.hpp"

#include "reaper/read/RPPTrack.hpp"

namespace mavrelund::RPPToQVXAdapter {

namespace {

std::vector<QVXSourceReadIssue> issuesOf(const std::vector<std::string>& texts,
                                         const std::string& section, const std::string& subject) {
    std::vector<QVXSourceReadIssue> issues;
    issues.reserve(texts.size());
    for (const std::string& text : texts)
        issues.emplace_back(section, subject, text, std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt);
    return issues;
}

bool isRetained(const RPPPreflightReport::Entry& entry) {
    if (entry.problem && (*entry.problem == "source.sectionOmitted" ||
                          *entry.problem == "routing.speakerBasisMixed" ||
                          *entry.problem == "routing.speakerBasisUnqualified"))
        return true;
    return entry.category == "MIDI pool conflict" || entry.category == "MIDI pool owner" ||
           entry.category == "MIDI source end";
}

}  // namespace

std::vector<QVXSourceReadIssue> projectGroupReadIssues(const std::vector<std::string>& issues) {
    return issuesOf(issues, "Track groups", "");
}

std::vector<QVXSourceReadIssue> trackGroupReadIssues(const std::vector<std::string>& issues,
                                                     const RPPTrack& track) {
    return issuesOf(issues, "Track groups", track.name);
}

std::vector<QVXSourceReadIssue> recordingFormatReadIssues(const std::vector<std::string>& issues) {
    return issuesOf(issues, "Recording format", "");
}

std::vector<RPPPreflightReport::Entry> retainedReadLossEntries(
    const std::vector<RPPPreflightReport::Entry>& entries) {
    std::vector<RPPPreflightReport::Entry> retained;
    for (const RPPPreflightReport::Entry& entry : entries) {
        if (isRetained(entry))
            retained.push_back(entry);
    }
    return retained;
}

QVXSourceReadIssue sourceReadIssue(const RPPPreflightReport::Entry& entry) {
    std::optional<std::string> problem;
    if (entry.problem && entry.problem->starts_with("routing.speakerBasis"))
        problem = entry.problem;
    QVXSourceReadIssue issue(
        entry.category, entry.subject ? *entry.subject : entry.track.value_or(""), entry.message,
        problem, std::nullopt, entry.ownerTrackID, entry.relatedTrackID);
    issue.insertContentOwner = entry.insertContentOwner;
    return issue;
}

}  // namespace mavrelund::RPPToQVXAdapter
