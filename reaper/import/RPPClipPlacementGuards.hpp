#pragma once

#include "core/model/QVXAutomationPoints.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mavrelund {

struct QVXSession;
struct RPPEnvPoint;
struct RPPItem;
struct RPPPreflightReport;

// Guards that keep values the session cannot hold (positions that are not finite, times that
// do not fit a 64-bit position) out of it, reporting what they leave out.
namespace RPPToQVXAdapter {

// Whether `t` is finite, `r` finite and positive, and |t x r| < 2^63.
bool isRepresentable(double t, double r);

// Whether the item stays: MIDI items always do, others when their position is finite. An
// item that goes is reported with one "Clip placement" entry.
bool placementIsReadable(const RPPItem& item, RPPPreflightReport& report,
                         const std::string& trackName);
// The items that stay, in order.
std::vector<RPPItem> itemsWithReadablePlacement(const std::vector<RPPItem>& items,
                                                RPPPreflightReport& report,
                                                const std::string& trackName);

// Every position representable at `rate` and every value representable at 1. True for no
// points.
bool allPointsReadable(const std::vector<RPPEnvPoint>& points, double rate);
// Every position representable at `rate`; values finite when `finiteValuesOnly`, else
// representable at `valueScale`.
bool allPointsReadable(const std::vector<RPPEnvPoint>& points, double valueScale,
                       bool finiteValuesOnly, double rate);

// The MIDI volume points at the session's sample rate, value x 127 - 1; points past the
// latest time that converts are dropped (the caller declines a lane that lost points).
std::vector<QVXMIDIVolumePoint> midiVolumePoints(const std::vector<RPPEnvPoint>& points,
                                                 const QVXSession& session);

}  // namespace RPPToQVXAdapter

}  // namespace mavrelund
