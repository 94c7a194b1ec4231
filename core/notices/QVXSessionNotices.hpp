#pragma once

// The notices a target gives about session-wide settings it cannot keep: flattened takes,
// offline media, sampler state, frame rates without a mapping and tempo ramps.

#include "core/model/DAWFormat.hpp"
#include "core/model/QVXConversionNotice.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mavrelund {

struct QVXSession;

std::vector<std::string> takeFlatteningNotes(const QVXSession& session,
                                             std::string_view targetName);
// Pro Tools and Cubase/Nuendo only.
std::vector<std::string> offlineMediaNotices(const QVXSession& session, DAWFormat target);
std::vector<std::string> samplerStateNotices(const QVXSession& session, DAWFormat target);
// Names the target's default frame rate by its upper-case code.
std::vector<std::string> unmappedFrameRateTexts(const QVXSession& session, DAWFormat target);
std::vector<QVXConversionNotice> frameRateNotices(const QVXSession& session,
                                                  UserMessageTarget target);
// Pro Tools only.
std::vector<std::pair<std::int64_t, std::string>> tempoRampNotices(const QVXSession& session,
                                                                   DAWFormat target);

}  // namespace mavrelund
