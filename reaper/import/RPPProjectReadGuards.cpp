#include "reaper/import/RPPProjectReadGuards.hpp"

#include "catalog/preflight/RPPPreflightReport.hpp"
#include "reaper/import/RPPClipPlacementGuards.hpp"
#include "reaper/read/RPPNumericDomain.hpp"
#include "reaper/read/RPPProject.hpp"

#include <cmath>

namespace mavrelund::RPPToQVXAdapter {

namespace {

constexpr const char* sectionOmitted = "source.sectionOmitted";

void addOmission(RPPPreflightReport& report, std::string category, const std::string& message,
                 std::string subject) {
    report.entries.emplace_back(RPPPreflightReport::Entry::Severity::warn, std::move(category),
                                std::nullopt, std::nullopt, std::nullopt, message, sectionOmitted,
                                message, std::move(subject));
}

bool positionReadable(double position, double rate) {
    return isRepresentable(position, rate);
}

}  // namespace

void reportCutOffProject(const RPPProject& project, RPPPreflightReport& report) {
    if (!project.unclosedBlock)
        return;
    const RPPUnclosedBlock& block = *project.unclosedBlock;
    const std::string message = "The project file ends inside the " + block.name +
                                " block opened on line " + std::to_string(block.line) +
                                "; the rest of the project is missing. Only what comes before "
                                "the cut was converted.";
    report.entries.emplace_back(
        RPPPreflightReport::Entry::Severity::warn, "Project file", std::nullopt, std::nullopt,
        std::nullopt, message, sectionOmitted,
        "The project file was cut off; everything before the cut was retained.",
        block.name + " block, line " + std::to_string(block.line));
}

bool keepMarker(const RPPMarker& marker, const std::set<std::int64_t>& unreadableRegions,
                std::set<std::int64_t>& reportedRegions, RPPPreflightReport& report, double rate) {
    if (marker.isRegion && unreadableRegions.contains(marker.number)) {
        if (reportedRegions.insert(marker.number).second) {
            addOmission(report, "Markers",
                        "The region position could not be read; both boundaries of this region "
                        "were left out.",
                        "Region " + std::to_string(marker.number));
        }
        return false;
    }
    if (positionReadable(marker.position, rate))
        return true;
    addOmission(report, "Markers",
                "The marker position could not be read; only that marker was left out.",
                marker.name.empty() ? "Marker " + std::to_string(marker.number) : marker.name);
    return false;
}

void guardHardwareOutputs(const std::vector<RPPHWOut>& outputs, const std::string& trackLabel,
                          RPPPreflightReport& report) {
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        if (RPPNumericDomain::levelAndPanConvertible(outputs[k].volume, outputs[k].pan))
            continue;
        addOmission(report, "Hardware output",
                    "The hardware output level or pan could not be read; only that connection "
                    "was left out.",
                    trackLabel + ", hardware output " + std::to_string(k + 1));
    }
}

RPPProject guardProjectControls(const RPPProject& project, RPPPreflightReport& report) {
    reportCutOffProject(project, report);
    const double rate = RPPNumericDomain::conversionRate(project);
    RPPProject guarded = project;

    std::set<std::int64_t> unreadableRegions;
    for (const RPPMarker& marker : project.markers) {
        if (marker.isRegion && !positionReadable(marker.position, rate))
            unreadableRegions.insert(marker.number);
    }
    std::set<std::int64_t> reportedRegions;
    guarded.markers.clear();
    for (const RPPMarker& marker : project.markers) {
        if (keepMarker(marker, unreadableRegions, reportedRegions, report, rate))
            guarded.markers.push_back(marker);
    }

    for (std::size_t i = 0; i < project.tracks.size(); ++i) {
        const RPPTrack& track = project.tracks[i];
        const std::string label =
            track.name.empty() ? "Track " + std::to_string(i + 1) : track.name;
        const std::size_t before = report.entries.size();
        guardHardwareOutputs(track.hwOuts, label, report);
        if (track.panLawGain && !std::isfinite(*track.panLawGain)) {
            addOmission(report, "Track pan law",
                        "The track pan law could not be read; only that setting was left out.",
                        label);
        }
        for (std::size_t k = 0; k < track.auxRecvs.size(); ++k) {
            const RPPAuxRecv& receive = track.auxRecvs[k];
            if (RPPNumericDomain::levelAndPanConvertible(receive.volume, receive.pan))
                continue;
            addOmission(report, "Send",
                        "The send level or pan could not be read; only that connection was left "
                        "out.",
                        label + ", receive " + std::to_string(k + 1));
            const std::int64_t source = receive.sourceTrackIndex;
            if (source >= 0 && static_cast<std::uint64_t>(source) < project.tracks.size()) {
                report.entries.back().ownerTrackID =
                    project.tracks[static_cast<std::size_t>(source)].sourceIdentity;
                report.entries.back().relatedTrackID = track.sourceIdentity;
            }
        }
        report.assignOwnerTrackID(track.sourceIdentity, before);
    }
    return guarded;
}

}  // namespace mavrelund::RPPToQVXAdapter
