#pragma once

#include "core/model/TrackDataOptions.hpp"

namespace mavrelund {

// The track-data switches for reading a REAPER project outside a conversion the user set up
// (inspection, plug-in sample import, the mapping test, the self-checks): everything carried,
// unused pool items, skipping and extra overlap tracks off.
TrackDataOptions rppImportTrackDataOptions();

}  // namespace mavrelund
