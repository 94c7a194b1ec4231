#include "reaper/read/RPPTrack.hpp"

#include <string_view>

#include "platform/Uuid.hpp"

namespace mavrelund {

namespace {

constexpr int dualPanMode = 6;

const std::vector<RPPEnvPoint>& emptyPoints() {
    static const std::vector<RPPEnvPoint> empty;
    return empty;
}

// A braced UUID of exactly 38 bytes, e.g. {0F3C...}; none for anything else.
std::optional<Uuid> bracedUuid(std::string_view text) {
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return std::nullopt;
    return Uuid::parse(text.substr(1, 36));
}

}  // namespace

RPPTrack::PanEnvelopeSource RPPTrack::panEnvelopeSource() const {
    if (panMode != dualPanMode && !panEnvBalance.empty())
        return PanEnvelopeSource::balance;
    if (!panEnvDualL.empty())
        return PanEnvelopeSource::dualLeft;
    if (!panEnvelopeR.empty())
        return PanEnvelopeSource::dualRight;
    return PanEnvelopeSource::none;
}

const std::vector<RPPEnvPoint>& RPPTrack::panEnvelope() const {
    switch (panEnvelopeSource()) {
        case PanEnvelopeSource::balance:
            return panEnvBalance;
        case PanEnvelopeSource::dualLeft:
            return panEnvDualL;
        case PanEnvelopeSource::dualRight:
            return panEnvelopeR;
        case PanEnvelopeSource::none:
            break;
    }
    return emptyPoints();
}

std::optional<std::string> RPPTrack::canonicalGUID() const {
    std::optional<Uuid> agreed;
    const auto consider = [&agreed](std::string_view candidate) {
        const auto uuid = bracedUuid(candidate);
        if (!uuid || (agreed && *agreed != *uuid))
            return false;
        agreed = uuid;
        return true;
    };
    if (!trackGUID.empty() && !consider(trackGUID))
        return std::nullopt;
    for (const auto& token : trackIDTokens) {
        if (!consider(token))
            return std::nullopt;
    }
    if (!agreed)
        return std::nullopt;
    std::string text = agreed->text();
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace mavrelund
