#include "core/notices/QVXSessionNotices.hpp"

#include "core/model/QVXSession.hpp"

namespace mavrelund {

std::vector<std::string> takeFlatteningNotes(const QVXSession& session,
                                             std::string_view targetName) {
    std::vector<std::string> notes;
    for (const auto& track : session.tracks) {
        std::int64_t count = 0;
        for (const auto& clip : track.clips)
            if (clip.alternatives && clip.alternatives->takes.size() >= 2)
                ++count;
        if (count == 0)
            continue;
        notes.push_back("Track '" + track.name + "': " + std::to_string(count) +
                        " clip(s) with alternate takes \u2014 " + std::string(targetName) +
                        " has no clip-take carrier, kept the active take (the other takes are "
                        "dropped)");
    }
    return notes;
}

std::vector<std::string> offlineMediaNotices(const QVXSession& session, DAWFormat target) {
    if (target == DAWFormat::rpp)
        return {};
    std::int64_t count = 0;
    for (const auto& file : session.poolFiles)
        if (file.declaredAvailability == QVXMediaAvailability::offline)
            ++count;
    if (count == 0)
        return {};
    return {std::to_string(count) + " media source(s) are explicitly declared offline. " +
            std::string(upperCaseCode(target)) +
            " has no implemented explicit offline-state carrier; all media references are "
            "retained and availability will be resolved by the target DAW."};
}

std::vector<std::string> samplerStateNotices(const QVXSession& session, DAWFormat target) {
    const std::string code(upperCaseCode(target));
    const std::string written = target == DAWFormat::rpp ? "MIDI" : "Instrument";
    std::vector<std::string> notices;
    for (const auto& track : session.tracks)
        if (track.kind.kindCase() == QVXTrackKind::Case::sampler)
            notices.push_back("Sampler track '" + track.name + "' is written as " + written +
                              " for " + code +
                              "; MIDI clips and Track Versions are preserved, but Sampler device "
                              "state is not representable");
    return notices;
}

std::vector<std::string> unmappedFrameRateTexts(const QVXSession& session, DAWFormat target) {
    if (!session.unmappedFrameRateCode)
        return {};
    return {"The source project uses an unknown frame-rate code " +
            std::to_string(*session.unmappedFrameRateCode) +
            " that is not mapped yet, so the session frame rate could not be carried over. "
            "Timecode-dependent values are written with the " +
            std::string(upperCaseCode(target)) +
            " default frame rate \u2014 verify the frame rate in the target application."};
}

std::vector<QVXConversionNotice> frameRateNotices(const QVXSession& session,
                                                  UserMessageTarget target) {
    std::vector<QVXConversionNotice> notices;
    for (auto& text : unmappedFrameRateTexts(session, formatOf(target))) {
        UserMessage message(UserMessageKey::session_frameRate, "", "", 1, target, std::nullopt, 0,
                            {{"fps", "24 fps"}});
        notices.emplace_back(std::move(text), "session.frameRate", std::nullopt, std::nullopt,
                             std::nullopt, std::move(message));
    }
    return notices;
}

std::vector<std::pair<std::int64_t, std::string>> tempoRampNotices(const QVXSession& session,
                                                                   DAWFormat target) {
    if (target != DAWFormat::ptx || session.tempoMap.empty())
        return {};
    std::int64_t count = 0;
    for (std::size_t i = 0; i + 1 < session.tempoMap.size(); ++i)
        if (session.tempoMap[i].linear)
            ++count;
    if (count == 0)
        return {};
    return {{count, std::to_string(count) +
                        " tempo ramp segment(s) cannot be represented by the current Pro Tools "
                        "writer; point positions and BPM values are preserved, but the "
                        "transitions are written as steps."}};
}

}  // namespace mavrelund
