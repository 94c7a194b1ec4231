#include "reaper/read/RPPProjectSettingsReader.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text/Base64.hpp"
#include "reaper/read/ContainerBReaderError.hpp"
#include "reaper/read/RPPBlockWalker.hpp"
#include "reaper/read/RPPEnvelopeReader.hpp"
#include "reaper/read/RPPFXChainReader.hpp"
#include "reaper/read/RPPMarkerReader.hpp"
#include "reaper/read/RPPProjectBayReader.hpp"
#include "reaper/read/RPPTokenizer.hpp"
#include "reaper/read/RPPTrackReader.hpp"
#include "reaper/read/RPPValues.hpp"

namespace mavrelund::ContainerBReader {

namespace {

using Tokens = std::vector<std::string_view>;

constexpr std::size_t recordingConfigLimit = 65536;
constexpr std::int64_t groupCount = 128;
constexpr double twoTo63 = 9223372036854775808.0;

void readGroupName(const Tokens& t, RPPProject& project) {
    if (t.size() == 3) {
        const auto index = integerValue(t[1]);
        if (index && *index >= 0 && *index < groupCount &&
            !project.groupNames.contains(*index + 1)) {
            project.groupNames[*index + 1] = std::string(unquote(t[2]));
            return;
        }
    }
    project.groupReadIssues.push_back(
        "Invalid or repeated GROUP_NAME identity; independent group flags retained.");
}

void readGroupsDisabled(const Tokens& t, RPPProject& project) {
    const std::string key(t[0]);
    if (t.size() == 3 && !project.groupsDisabled.contains(key)) {
        const auto first = u32Value(t[1]);
        const auto second = u32Value(t[2]);
        if (first && second) {
            project.groupsDisabled[key] = {*first, *second};
            return;
        }
    }
    project.groupReadIssues.push_back("Invalid or repeated " + key +
                                      " mask; independent track data retained.");
}

void readDefaultPitchMode(const Tokens& t, RPPProject& project) {
    std::vector<double> values;
    values.reserve(t.size() - 1);
    for (std::size_t i = 1; i < t.size(); ++i) {
        const auto value = realValue(t[i]);
        if (!value || !std::isfinite(*value))
            throw ReadError::invalidProjectPitchMode();
        values.push_back(*value);
    }
    project.defaultPitchMode = std::move(values);
}

void readSampleRate(const Tokens& t, RPPProject& project) {
    setInteger(t, 1, project.sampleRate);
    if (t.size() >= 3) {
        if (const auto value = integerValue(t[2])) {
            project.useProjectSampleRate = *value != 0;
            project.useProjectSampleRateDeclared = true;
        }
    }
    if (t.size() >= 4) {
        if (const auto value = integerValue(t[3]))
            project.tempoChangesOnWholeSamples = *value != 0;
    }
}

void readProjectOffset(const Tokens& t, RPPProject& project) {
    setReal(t, 1, project.projOffs);
    if (t.size() < 3)
        return;
    const auto measures = realValue(t[2]);
    if (measures && std::isfinite(*measures) && *measures > -twoTo63 && *measures < twoTo63) {
        project.projMeasOffs = static_cast<std::int64_t>(std::trunc(*measures));
    }
}

void readTimeMode(const Tokens& t, RPPProject& project) {
    setInteger(t, 1, project.rulerMode);
    setInteger(t, 2, project.frameRatePreset);
    setInteger(t, 3, project.counterMode);
    setInteger(t, 4, project.frameRateLiteralFPS);
    setInteger(t, 5, project.frameRateModeFlag);
    setInteger(t, 6, project.secondaryRulerMode);
    if (t.size() >= 9) {
        if (const auto value = integerValue(t[8])) {
            project.secondaryRulerShowsParentTime = *value != 0;
        }
    }
}

void readRulerLane(const Tokens& t, RPPProject& project) {
    if (t.size() < 6)
        return;
    const auto index = integerValue(t[1]);
    const auto timebase = integerValue(t[5]);
    if (!index || !timebase)
        return;
    project.rulerLaneTimebase[*index] = *timebase;
    RPPRulerLane lane{*index, integerValue(t[2]).value_or(0), std::string(unquote(t[3])),
                      integerValue(t[4]).value_or(0), *timebase};
    for (auto& existing : project.rulerLanes) {
        if (existing.index == *index) {
            existing = std::move(lane);
            return;
        }
    }
    project.rulerLanes.push_back(std::move(lane));
}

void readKeyLine(const Tokens& t, RPPProject& project) {
    const std::string_view key = t[0];
    if (key == "DEFPITCHMODE") {
        readDefaultPitchMode(t, project);
        return;
    }
    // Every other key alone changes nothing.
    if (t.size() < 2)
        return;
    if (key == "GROUP_NAME") {
        readGroupName(t, project);
    } else if (key == "GROUPS_DISABLED" || key == "GROUPS_DISABLED2") {
        readGroupsDisabled(t, project);
    } else if (key == "ITEMMIX") {
        setInteger(t, 1, project.itemMix);
    } else if (key == "SAMPLERATE") {
        readSampleRate(t, project);
    } else if (key == "TEMPO") {
        setReal(t, 1, project.tempo);
        setInteger(t, 2, project.timeSignature.num);
        setInteger(t, 3, project.timeSignature.denom);
    } else if (key == "PANLAW") {
        setReal(t, 1, project.panLaw);
    } else if (key == "PROJOFFS") {
        readProjectOffset(t, project);
    } else if (key == "MASTERHWOUT") {
        if (const auto output = parseHardwareOutput(t))
            project.masterHWOuts.push_back(*output);
    } else if (key == "MASTER_NCH") {
        if (const auto value = integerValue(t[1])) {
            project.masterNchan = *value;
            project.masterNchanDeclared = true;
        }
    } else if (key == "MASTER_VOLUME") {
        if (const auto value = realValue(t[1]))
            project.masterVolume = *value;
    } else if (key == "MASTER_TRACKID") {
        project.masterFX.trackIDTokens.emplace_back(t.size() == 2 ? t[1] : std::string_view());
    } else if (key == "MASTERAUTOMODE") {
        setInteger(t, 1, project.masterAutomode);
    } else if (key == "TIMEMODE") {
        readTimeMode(t, project);
    } else if (key == "TIMELOCKMODE") {
        setInteger(t, 1, project.timeLockMode);
    } else if (key == "RULERLANE") {
        readRulerLane(t, project);
    } else if (key == "MARKER") {
        if (auto marker = parseMarker(t))
            project.markers.push_back(std::move(*marker));
    }
}

void readRecordingConfigBlock(RPPLineCursor& cursor, RPPProject& project) {
    const bool repeated = project.recordingConfigPresent;
    project.recordingConfigPresent = true;
    auto [bytes, diagnostic] = readRecordingConfig(cursor);
    if (diagnostic)
        project.recordingConfigIssues.push_back(std::move(*diagnostic));
    if (repeated) {
        project.recordingConfigIssues.push_back(
            "Duplicate project RECORD_CFG setting; recording format is unknown.");
    }
    if (project.recordingConfigIssues.empty()) {
        project.recordingConfig = std::move(bytes);
    } else {
        project.recordingConfig = std::nullopt;
    }
}

RPPBlockWalker::Nested readBlock(std::string_view line, RPPLineCursor& cursor,
                                 RPPProject& project) {
    const std::string_view name = blockName(line);
    if (name == "RECORD_CFG") {
        readRecordingConfigBlock(cursor, project);
    } else if (name == "TRACK") {
        RPPTrack track;
        track.trackGUID = std::string(bracedText(line));
        parseTrack(cursor, track);
        project.tracks.push_back(std::move(track));
    } else if (name == "PROJBAY") {
        parseProjectBay(cursor, project);
    } else if (name == "TEMPOENVEX") {
        project.tempoEnvelope = parseTempoEnvelope(cursor, project.tempoEnvelopeActive);
    } else if (name == "MASTERFXLIST") {
        mergeFXChain(parseFXChain(cursor), project.masterFX);
    } else if (name == "EXTENSIONS") {
        parseExtensions(cursor, project);
    } else {
        return RPPBlockWalker::Nested::skip;
    }
    return RPPBlockWalker::Nested::read;
}

}  // namespace

void parseProject(RPPLineCursor& cursor, RPPProject& project) {
    Tokens tokens;
    RPPBlockWalker::walk(
        cursor,
        [&](std::string_view line) {
            tokenize(line, tokens);
            if (!tokens.empty())
                readKeyLine(tokens, project);
        },
        [&](std::string_view line) { return readBlock(line, cursor, project); });
}

std::pair<std::optional<Bytes>, std::optional<std::string>> readRecordingConfig(
    RPPLineCursor& cursor) {
    std::string payload;
    std::optional<std::string> diagnostic;
    const bool closed = RPPBlockWalker::walk(
        cursor,
        [&](std::string_view line) {
            if (diagnostic)
                return;
            if (payload.size() + line.size() > recordingConfigLimit) {
                diagnostic =
                    "RECORD_CFG payload exceeds its size limit; recording format is unknown.";
                return;
            }
            payload.append(line);
        },
        [&](std::string_view) {
            diagnostic = "Invalid RECORD_CFG payload owner; recording format is unknown.";
            return RPPBlockWalker::Nested::skip;
        });
    if (!closed) {
        return {std::nullopt,
                "Unterminated RECORD_CFG setting; recording format and the unreadable suffix "
                "were left out."};
    }
    if (diagnostic)
        return {std::nullopt, std::move(diagnostic)};
    if (auto bytes = Base64::decode(payload))
        return {std::move(bytes), std::nullopt};
    return {std::nullopt, "Invalid RECORD_CFG base64 payload; recording format is unknown."};
}

}  // namespace mavrelund::ContainerBReader
