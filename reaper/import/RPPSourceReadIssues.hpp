#pragma once

#include "catalog/preflight/RPPPreflightReport.hpp"
#include "core/model/QVXSourceReadIssue.hpp"

#include <string>
#include <vector>

namespace mavrelund {

struct RPPTrack;

// The problems of the reader and of the import that the target must still be able to report
// travel inside the session as source read issues.
namespace RPPToQVXAdapter {

// One issue per text, section "Track groups", empty subject.
std::vector<QVXSourceReadIssue> projectGroupReadIssues(const std::vector<std::string>& issues);
// One issue per text, section "Track groups", the track's name as subject.
std::vector<QVXSourceReadIssue> trackGroupReadIssues(const std::vector<std::string>& issues,
                                                     const RPPTrack& track);
// One issue per text, section "Recording format", empty subject.
std::vector<QVXSourceReadIssue> recordingFormatReadIssues(const std::vector<std::string>& issues);

// The entries that are read losses the target must repeat: problem "source.sectionOmitted",
// a MIDI pool or MIDI source end category, or a mixed or unqualified speaker basis.
std::vector<RPPPreflightReport::Entry> retainedReadLossEntries(
    const std::vector<RPPPreflightReport::Entry>& entries);
// The issue that carries one such entry; only speaker-basis problem codes are kept.
QVXSourceReadIssue sourceReadIssue(const RPPPreflightReport::Entry& entry);

}  // namespace RPPToQVXAdapter

}  // namespace mavrelund
