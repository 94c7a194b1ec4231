#include "core/model/QVXSession.hpp"
#include "core/notices/QVXSessionNotices.hpp"
#include "core/notices/QVXTimebaseChecks.hpp"

#include <gtest/gtest.h>

#include <tuple>

namespace mavrelund {
namespace {

QVXTake makeTake(std::string id) {
    QVXTake take;
    take.id = std::move(id);
    return take;
}

QVXAlternativeIdentity identity(std::string id) {
    QVXAlternativeIdentity result;
    result.id = std::move(id);
    return result;
}

QVXNestedClip clipWithTakes(std::size_t takes) {
    QVXNestedClip clip;
    if (takes > 0) {
        clip.alternatives = QVXClipAlternatives{};
        for (std::size_t i = 0; i < takes; ++i)
            clip.alternatives->takes.push_back(makeTake("t" + std::to_string(i)));
    }
    return clip;
}

TEST(QVXSessionNotices, TakeFlatteningCountsMultiTakeClipsOfTheClipListOnly) {
    QVXSession session;
    QVXTrack dialog("1", "Dialog");
    dialog.clips = {clipWithTakes(2), clipWithTakes(3), clipWithTakes(1), clipWithTakes(0)};
    QVXTrack music("2", "Music");
    music.playlists = {QVXPlaylist{"alt", {clipWithTakes(2)}, std::nullopt}};
    QVXTrack fx("3", "FX");
    fx.clips = {clipWithTakes(4)};
    session.tracks = {dialog, music, fx};
    EXPECT_EQ(takeFlatteningNotes(session, "Pro Tools"),
              (std::vector<std::string>{
                  "Track 'Dialog': 2 clip(s) with alternate takes \u2014 Pro Tools has no "
                  "clip-take carrier, kept the active take (the other takes are dropped)",
                  "Track 'FX': 1 clip(s) with alternate takes \u2014 Pro Tools has no clip-take "
                  "carrier, kept the active take (the other takes are dropped)"}));
}

TEST(QVXSessionNotices, OfflineSamplerAndTempoRampTextsByTarget) {
    QVXSession session;
    QVXPoolFile offline;
    offline.declaredAvailability = QVXMediaAvailability::offline;
    QVXPoolFile online;
    online.declaredAvailability = QVXMediaAvailability::online;
    session.poolFiles = {offline, online, QVXPoolFile{}};
    QVXTrack keys("1", "Keys");
    keys.kind = QVXTrackKind::Case::sampler;
    QVXTrack pads("2", "Pads");
    pads.kind = QVXTrackKind::Case::instrument;
    session.tracks = {keys, pads};
    session.tempoMap = {{0, 100, true}, {960000, 120, true}, {1920000, 90, true}};

    EXPECT_TRUE(offlineMediaNotices(session, DAWFormat::rpp).empty());
    EXPECT_EQ(offlineMediaNotices(session, DAWFormat::npr),
              (std::vector<std::string>{
                  "1 media source(s) are explicitly declared offline. NPR has no implemented "
                  "explicit offline-state carrier; all media references are retained and "
                  "availability will be resolved by the target DAW."}));
    session.poolFiles = {online};
    EXPECT_TRUE(offlineMediaNotices(session, DAWFormat::ptx).empty());

    EXPECT_EQ(samplerStateNotices(session, DAWFormat::rpp),
              (std::vector<std::string>{"Sampler track 'Keys' is written as MIDI for RPP; MIDI "
                                        "clips and Track Versions are preserved, but Sampler "
                                        "device state is not representable"}));
    ASSERT_EQ(samplerStateNotices(session, DAWFormat::ptx).size(), 1u);
    EXPECT_NE(samplerStateNotices(session, DAWFormat::ptx)[0].find("written as Instrument for PTX"),
              std::string::npos);
    for (const DAWFormat target : allCases<DAWFormat>())
        EXPECT_EQ(samplerStateNotices(session, target).size(), 1u) << toRaw(target);

    const auto ramps = tempoRampNotices(session, DAWFormat::ptx);
    ASSERT_EQ(ramps.size(), 1u);
    EXPECT_EQ(ramps[0].first, 2);
    EXPECT_EQ(ramps[0].second,
              "2 tempo ramp segment(s) cannot be represented by the current Pro Tools writer; "
              "point positions and BPM values are preserved, but the transitions are written as "
              "steps.");
    EXPECT_TRUE(tempoRampNotices(session, DAWFormat::cpr).empty());
    session.tempoMap = {{0, 100, false}, {960000, 120, true}};
    EXPECT_TRUE(tempoRampNotices(session, DAWFormat::ptx).empty());
}

TEST(QVXSessionNotices, FrameRateNoticeNamesTheTargetDefault) {
    QVXSession session;
    EXPECT_TRUE(unmappedFrameRateTexts(session, DAWFormat::rpp).empty());
    session.unmappedFrameRateCode = 0;
    const auto notices = frameRateNotices(session, UserMessageTarget::cubase);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message,
              "The source project uses an unknown frame-rate code 0 that is not mapped yet, so the "
              "session frame rate could not be carried over. Timecode-dependent values are "
              "written with the CPR default frame rate \u2014 verify the frame rate in the target "
              "application.");
    EXPECT_EQ(notices[0].problem, "session.frameRate");
    ASSERT_TRUE(notices[0].userMessage);
    EXPECT_EQ(notices[0].userMessage->key, UserMessageKey::session_frameRate);
    EXPECT_EQ(notices[0].userMessage->count, 1);
    EXPECT_EQ(notices[0].userMessage->target, UserMessageTarget::cubase);
    EXPECT_EQ(notices[0].userMessage->values,
              (std::map<std::string, std::string>{{"fps", "24 fps"}}));
}

QVXNestedClip clipIn(std::optional<QVXTimebaseMode> mode) {
    QVXNestedClip clip;
    clip.timebaseMode = mode;
    return clip;
}

TEST(QVXSessionNotices, TimebaseReportExample) {
    QVXSession session;
    for (int i = 0; i < 3; ++i)
        session.tracks.emplace_back("x" + std::to_string(i), "Other");
    QVXTrack dialog("d", "Dialog");
    dialog.timebaseMode = QVXTimebaseMode::beatsPositionLengthRate;
    dialog.clips = {clipIn(QVXTimebaseMode::time), clipIn(QVXTimebaseMode::time),
                    clipIn(QVXTimebaseMode::inherit), clipIn(std::nullopt)};
    session.tracks.push_back(dialog);

    EXPECT_TRUE(validateTimebases(session, DAWFormat::rpp).empty());
    const auto entries = validateTimebases(session, DAWFormat::ptx);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].track, "Dialog");
    EXPECT_EQ(entries[0].message,
              "The source track timebase 'beatsPositionLengthRate' keeps its tick position in "
              "PTX, but the length/rate-follows-tempo behaviour is not reproduced. 2 item-level "
              "override(s) diverge from the track timebase and are normalized to the track mode. "
              "QVX retains the exact modes for a future capable target.");
    EXPECT_EQ(entries[0].presentation.subject,
              "clip length and playback rate don't follow tempo changes; 2 clips with their own "
              "timebase now follow the track");
    EXPECT_EQ(entries[0].presentation.key, UserMessageKey::session_timebase);
    EXPECT_EQ(entries[0].presentation.location, "Dialog");
    EXPECT_EQ(entries[0].presentation.values.at("diagnosticOccurrence"), "timebase.3");
    EXPECT_EQ(validateTimebases(session, DAWFormat::npr)[0].presentation.target,
              UserMessageTarget::nuendo);
}

TEST(QVXSessionNotices, TimebaseTrackModeAndPlaylistClocks) {
    struct Case {
        const char* name;
        QVXTrack track;
        std::optional<QVXTimebaseMode> project;
        DAWFormat target;
        std::optional<std::string> subject;  // none: no entry
    };
    auto track = [](QVXTrackKind kind, bool tick, std::optional<QVXTimebaseMode> mode) {
        QVXTrack t("t", "T");
        t.kind = kind;
        t.isTickBased = tick;
        t.timebaseMode = mode;
        return t;
    };
    std::vector<Case> cases;
    {
        QVXTrack t = track(QVXTrackKind::Case::audio, true, std::nullopt);
        t.clips = {clipIn(QVXTimebaseMode::time), clipIn(QVXTimebaseMode::beatsPositionOnly)};
        cases.push_back({"tick-based audio defaults to beats position only", t, std::nullopt,
                         DAWFormat::ptx, "1 clip with their own timebase now follow the track"});
    }
    {
        QVXTrack t = track(QVXTrackKind::Case::audio, false, QVXTimebaseMode::inherit);
        t.clips = {clipIn(QVXTimebaseMode::time)};
        cases.push_back({"inherit without project mode is time", t, std::nullopt, DAWFormat::ptx,
                         std::nullopt});
        cases.push_back({"inherit takes the project mode", t, QVXTimebaseMode::beatsPositionOnly,
                         DAWFormat::ptx, "1 clip with their own timebase now follow the track"});
    }
    {
        QVXTrack t =
            track(QVXTrackKind::Case::midi, false, QVXTimebaseMode::beatsPositionLengthRate);
        cases.push_back(
            {"MIDI family has no length/rate loss", t, std::nullopt, DAWFormat::cpr, std::nullopt});
    }
    {
        QVXTrack t = track(QVXTrackKind::Case::audio, false, QVXTimebaseMode::beatsPositionOnly);
        t.playlists = {QVXPlaylist{"a", {}, QVXTimebaseMode::beatsPositionLengthRate},
                       QVXPlaylist{"b", {}, QVXTimebaseMode::time}};
        cases.push_back({"one length/rate playlist clock", t, std::nullopt, DAWFormat::ptx,
                         "1 playlist with their own timebase now follow the track"});
        cases.push_back(
            {"no playlist clocks for Cubase", t, std::nullopt, DAWFormat::cpr, std::nullopt});
    }
    {
        QVXTrack t = track(QVXTrackKind::Case::audio, false, QVXTimebaseMode::beatsPositionOnly);
        t.alternatives = QVXTrackAlternatives{};
        t.alternatives->identities = {identity("v1"), identity("v2"), identity("v3")};
        t.alternatives->playback = QVXAlternativePlayback::laneSet({"v2"});
        t.alternatives->audio = {{"v1", {}, QVXTimebaseMode::time},
                                 {"v2", {}, QVXTimebaseMode::time},
                                 {"v3", {}, QVXTimebaseMode::beatsPositionLengthRate}};
        cases.push_back({"active payload and length/rate payloads count", t, std::nullopt,
                         DAWFormat::ptx,
                         "2 playlists with their own timebase now follow the track"});
    }
    // Alternative ids match canonically; letter case counts.
    for (const auto& [name, lane, payload, subject] :
         std::vector<std::tuple<const char*, const char*, const char*, std::optional<std::string>>>{
             {"NFD lane and payload find the NFC identity", "cafe\u0301", "cafe\u0301",
              "1 playlist with their own timebase now follow the track"},
             {"a payload in other letter case is not the active one", "caf\u00e9", "CAF\u00c9",
              std::nullopt},
         }) {
        QVXTrack t = track(QVXTrackKind::Case::audio, false, QVXTimebaseMode::beatsPositionOnly);
        t.alternatives = QVXTrackAlternatives{};
        t.alternatives->identities = {identity("caf\u00e9")};
        t.alternatives->playback = QVXAlternativePlayback::laneSet({lane});
        t.alternatives->audio = {{payload, {}, QVXTimebaseMode::time}};
        cases.push_back({name, t, std::nullopt, DAWFormat::ptx, subject});
    }
    {
        QVXTrack t = track(QVXTrackKind::Case::audio, false, QVXTimebaseMode::time);
        QVXNestedClip clip = clipWithTakes(3);
        clip.alternatives->activeTakeIndex = 1;
        for (auto& take : clip.alternatives->takes)
            take.clip->timebaseMode = QVXTimebaseMode::beatsPositionOnly;
        clip.alternatives->takes[0].clip->alternatives = QVXClipAlternatives{};
        clip.alternatives->takes[0].clip->alternatives->takes = {makeTake("deep")};
        clip.alternatives->takes[0].clip->alternatives->takes[0].clip->timebaseMode =
            QVXTimebaseMode::beatsPositionOnly;
        t.clips = {clip};
        cases.push_back({"inactive takes count once, the active take and deeper takes never", t,
                         std::nullopt, DAWFormat::ptx,
                         "2 clips with their own timebase now follow the track"});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        session.projectTimebaseMode = c.project;
        session.tracks = {c.track};
        const auto entries = validateTimebases(session, c.target);
        if (!c.subject) {
            EXPECT_TRUE(entries.empty());
            continue;
        }
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].presentation.subject, *c.subject);
    }
}

}  // namespace
}  // namespace mavrelund
