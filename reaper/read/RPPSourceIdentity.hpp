#pragma once

#include "reaper/read/RPPProject.hpp"

namespace mavrelund {
class ConversionCancellationToken;
}

namespace mavrelund::ContainerBReader {

// Gives every track and the master track its stable `sourceIdentity`: "rpp:guid:" and the
// canonical GUID when no other track (or the master) shares it, otherwise
// "rpp:track-owner:" and the track's index, or "rpp:master-owner". A track's `trackGUID` is
// completed from its first TRACKID text when the GUID identity holds.
void assignSourceIdentities(RPPProject& project,
                            const ConversionCancellationToken* cancellation = nullptr);

}  // namespace mavrelund::ContainerBReader
