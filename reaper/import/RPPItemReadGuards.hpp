#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

struct RPPAuxRecv;
struct RPPItem;
struct RPPPreflightReport;
struct RPPProject;
struct RPPProjectBayItem;

// The item pass over a read project before any clip is projected: an item whose timing,
// lane or required playback setting cannot be read is left out; an unreadable gain, gain
// curve, take, fade or sync offset is left out alone while the item stays. Nothing throws.
namespace RPPToQVXAdapter {

// The project with its timeline and Project Bay items guarded.
RPPProject guardProjectItems(const RPPProject& project, RPPPreflightReport& report);

// The item with its unreadable parts left out, or none when the item itself is left out.
// `rate` is the position resolution.
std::optional<RPPItem> guardItem(const RPPItem& item, const std::string& ownerLabel,
                                 std::int64_t sampleRate, bool laneRequired,
                                 RPPPreflightReport& report, double rate);

// Whether the item's timing (and, for audio items, its playback settings) can be read.
bool itemPlacementReadable(const RPPItem& item, std::int64_t sampleRate, double rate);

// Project Bay items: a left-out item's name goes to the report's retained read failures, the
// parts left out of a kept item become retained read issues.
std::vector<RPPProjectBayItem> guardRetainedItems(const std::vector<RPPProjectBayItem>& items,
                                                  const RPPProject& project,
                                                  RPPPreflightReport& report, double rate);

// The receive with each envelope that holds an unreadable point emptied and reported.
RPPAuxRecv guardReceiveEnvelopes(const RPPAuxRecv& receive, const std::string& receiveLabel,
                                 RPPPreflightReport& report, double rate);

// Whether the item plays video: a file flagged as video with an audio extension does not.
bool itemIsVideo(const RPPItem& item);

}  // namespace RPPToQVXAdapter

}  // namespace mavrelund
