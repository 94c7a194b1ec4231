#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace mavrelund {

struct RPPHWOut;
struct RPPMarker;
struct RPPPreflightReport;
struct RPPProject;

// The pass over a read project before any track is converted: markers and regions whose
// position cannot be read are left out; hardware outputs, track pan laws and receives whose
// level, pan or law cannot be read are reported. Nothing throws.
namespace RPPToQVXAdapter {

// The project with only its marker list changed; every unreadable value reported. A project
// text that ended inside open blocks is reported first.
RPPProject guardProjectControls(const RPPProject& project, RPPPreflightReport& report);

// Whether a marker stays. `unreadableRegions`: region numbers with an unreadable boundary;
// `reportedRegions`: those already reported. `rate` is the position resolution.
bool keepMarker(const RPPMarker& marker, const std::set<std::int64_t>& unreadableRegions,
                std::set<std::int64_t>& reportedRegions, RPPPreflightReport& report, double rate);

// Reports each hardware output of a track whose level or pan cannot be read.
void guardHardwareOutputs(const std::vector<RPPHWOut>& outputs, const std::string& trackLabel,
                          RPPPreflightReport& report);

// A warning that the project text ended inside an open block and the rest of the project is
// missing; nothing when the text was complete.
void reportCutOffProject(const RPPProject& project, RPPPreflightReport& report);

}  // namespace RPPToQVXAdapter

}  // namespace mavrelund
