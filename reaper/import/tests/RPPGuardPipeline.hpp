#pragma once

#include "catalog/preflight/RPPPreflightReport.hpp"
#include "reaper/import/RPPClipPlacementGuards.hpp"
#include "reaper/import/RPPItemReadGuards.hpp"
#include "reaper/import/RPPProjectReadGuards.hpp"
#include "reaper/read/RPPProject.hpp"

namespace mavrelund::testing {

// The guards in the order the main conversion runs them: project controls, then each track's
// clip placement (entries owned by the track), then the item guards.
inline RPPProject guardWorkingProject(const RPPProject& project, RPPPreflightReport& report) {
    RPPProject working = RPPToQVXAdapter::guardProjectControls(project, report);
    for (RPPTrack& track : working.tracks) {
        const std::size_t before = report.entries.size();
        track.items = RPPToQVXAdapter::itemsWithReadablePlacement(track.items, report, track.name);
        report.assignOwnerTrackID(track.sourceIdentity, before);
    }
    return RPPToQVXAdapter::guardProjectItems(working, report);
}

}  // namespace mavrelund::testing
