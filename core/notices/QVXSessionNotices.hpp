#pragma once

// The notices a target gives about session-wide settings it cannot keep: flattened takes,
// offline media, sampler state, frame rates without a mapping and tempo ramps.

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
std::vector<std::string> offlineMediaNotices(const QVXSession& session, std::string_view target);
std::vector<std::string> samplerStateNotices(const QVXSession& session, std::string_view target);
std::vector<std::string> unmappedFrameRateTexts(const QVXSession& session, std::string_view label);
std::vector<QVXConversionNotice> frameRateNotices(const QVXSession& session,
                                                  UserMessageTarget target);
std::vector<std::pair<std::int64_t, std::string>> tempoRampNotices(const QVXSession& session,
                                                                   std::string_view target);

}  // namespace mavrelund
