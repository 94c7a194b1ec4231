#include "reaper/read/RPPTrackReader.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "reaper/read/RPPBlockWalker.hpp"
#include "reaper/read/RPPEnvelopeReader.hpp"
#include "reaper/read/RPPItemReader.hpp"
#include "reaper/read/RPPTokenizer.hpp"
#include "reaper/read/RPPValues.hpp"

namespace mavrelund::ContainerBReader {

namespace {

using Tokens = std::vector<std::string_view>;

constexpr std::size_t maximumGroupMasks = 25;

// A negative pan law follows the project's; a positive finite one is the track's own; zero,
// positive infinity and not-a-number change nothing.
void applyPanLaw(double law, RPPTrack& track) {
    if (law < 0) {
        track.panLawInherits = true;
        track.panLawGain = std::nullopt;
    } else if (law > 0 && std::isfinite(law)) {
        track.panLawInherits = false;
        track.panLawGain = law;
    }
}

// The first line of a group mask key is kept; a malformed or repeated one is reported.
void applyGroupMasks(const Tokens& t, std::vector<std::uint32_t>& masks, RPPTrack& track) {
    std::vector<std::uint32_t> values;
    bool accepted = masks.empty() && t.size() - 1 <= maximumGroupMasks;
    for (std::size_t i = 1; accepted && i < t.size(); ++i) {
        const auto value = u32Value(t[i]);
        if (value) {
            values.push_back(*value);
        } else {
            accepted = false;
        }
    }
    if (accepted) {
        masks = std::move(values);
        return;
    }
    track.groupReadIssues.push_back("Invalid or repeated " + std::string(t[0]) +
                                    " mask; independent track data retained.");
}

RPPAuxRecv* lastReceive(RPPTrack& track) {
    return track.auxRecvs.empty() ? nullptr : &track.auxRecvs.back();
}

// Stores a track-level envelope block by its name; true when the name is one of them.
bool readTrackEnvelope(std::string_view name, RPPLineCursor& cursor, RPPTrack& track) {
    std::vector<RPPEnvPoint>* trackPoints = nullptr;
    if (name == "VOLENV2") {
        trackPoints = &track.volumeEnvelope;
    } else if (name == "PANENV2") {
        trackPoints = &track.panEnvBalance;
    } else if (name == "DUALPANENVL2") {
        trackPoints = &track.panEnvDualL;
    } else if (name == "DUALPANENV2") {
        trackPoints = &track.panEnvelopeR;
    } else if (name == "MUTEENV") {
        trackPoints = &track.muteEnvelope;
    }
    if (trackPoints != nullptr) {
        RPPEnvelopeReading reading = parseEnvelope(cursor);
        *trackPoints = std::move(reading.points);
        if (reading.active) {
            track.inactiveEnvelopes.erase(std::string(name));
        } else {
            track.inactiveEnvelopes.emplace(name);
        }
        return true;
    }
    if (name == "WIDTHENV2" || name == "WIDTHENV") {
        const RPPEnvelopeReading reading = parseEnvelope(cursor);
        if (reading.active && !reading.points.empty())
            track.hasWidthEnvelope = true;
        return true;
    }
    std::vector<RPPEnvPoint> RPPAuxRecv::*receivePoints = nullptr;
    if (name == "AUXVOLENV") {
        receivePoints = &RPPAuxRecv::volEnvelope;
    } else if (name == "AUXPANENV") {
        receivePoints = &RPPAuxRecv::panEnvelope;
    } else if (name == "AUXMUTEENV") {
        receivePoints = &RPPAuxRecv::muteEnvelope;
    }
    if (receivePoints == nullptr)
        return false;
    RPPEnvelopeReading reading = parseEnvelope(cursor);
    // An envelope belongs to the receive before it; without one it is read and dropped.
    if (RPPAuxRecv* receive = lastReceive(track)) {
        receive->*receivePoints = std::move(reading.points);
        if (!reading.active)
            receive->inactiveEnvelopes.emplace(name);
    }
    return true;
}

RPPBlockWalker::Nested readNestedBlock(std::string_view line, RPPLineCursor& cursor,
                                       RPPTrack& track) {
    const std::string_view name = blockName(line);
    if (name == "ITEM") {
        parseItem(cursor, track.items.emplace_back());
    } else if (name == "AUXRECV") {
        // The opening line holds everything read of it.
        if (auto receive = parseAuxReceive(line))
            track.auxRecvs.push_back(std::move(*receive));
        return RPPBlockWalker::Nested::skip;
    } else if (name == "FXCHAIN") {
        mergeFXChain(parseFXChain(cursor), track);
    } else if (!readTrackEnvelope(name, cursor, track)) {
        return RPPBlockWalker::Nested::skip;
    }
    return RPPBlockWalker::Nested::read;
}

void readKeyLine(const Tokens& t, std::string_view line, RPPTrack& track) {
    const std::string_view key = t[0];
    const std::size_t n = t.size();
    if (key == "NAME") {
        if (n >= 2)
            track.name = std::string(unquote(t[1]));
    } else if (key == "TRACKID") {
        track.trackIDTokens.emplace_back(n == 2 ? t[1] : std::string_view());
    } else if (key == "BEAT") {
        setInteger(t, 1, track.beatMode);
    } else if (key == "AUTOMODE") {
        setInteger(t, 1, track.automode);
    } else if (key == "PEAKCOL") {
        setInteger(t, 1, track.peakCol);
    } else if (key == "VOLPAN") {
        setReal(t, 1, track.volume);
        setReal(t, 2, track.pan);
        if (n >= 4) {
            if (const auto law = realValue(t[3]))
                applyPanLaw(*law, track);
        }
        setReal(t, 4, track.dualPanL);
        setReal(t, 5, track.dualPanR);
    } else if (key == "MUTESOLO") {
        setInteger(t, 1, track.muteSolo.mute);
        setInteger(t, 2, track.muteSolo.solo);
        setInteger(t, 3, track.muteSolo.soloDefeat);
    } else if (key == "SHOWINMIX") {
        if (n >= 2) {
            if (const auto value = integerValue(t[1]))
                track.showInMixer = *value != 0;
        }
        if (n >= 5) {
            if (const auto value = integerValue(t[4]))
                track.showInTCP = *value != 0;
        }
    } else if (key == "ISBUS") {
        setInteger(t, 1, track.isBus);
        setInteger(t, 2, track.isBusDepth);
    } else if (key == "BUSCOMP") {
        setInteger(t, 1, track.folderCompact);
    } else if (key == "NCHAN") {
        setInteger(t, 1, track.nchan);
    } else if (key == "PANMODE") {
        setInteger(t, 1, track.panMode);
    } else if (key == "WIDTH") {
        setReal(t, 1, track.width);
    } else if (key == "MIDICTL") {
        setInteger(t, 1, track.midiControlChannel);
    } else if (key == "MAINSEND") {
        setInteger(t, 1, track.mainSend.enabled);
        setInteger(t, 2, track.mainSend.parentChannels);
    } else if (key == "MAINSEND_NCH") {
        if (n >= 2) {
            const auto value = integerValue(t[1]);
            if (value && *value >= 0)
                track.mainSend.channelCount = *value;
        }
    } else if (key == "HWOUT") {
        if (auto output = parseHardwareOutput(t))
            track.hwOuts.push_back(*output);
    } else if (key == "AUXRECV") {
        if (auto receive = parseAuxReceive(line))
            track.auxRecvs.push_back(std::move(*receive));
    } else if (key == "FREEMODE") {
        setInteger(t, 1, track.freeMode);
    } else if (key == "LANENAME") {
        track.laneNames = unquoteAll(Tokens(t.begin() + 1, t.end()));
    } else if (key == "ITEMLANES") {
        setInteger(t, 1, track.itemLanes);
    } else if (key == "LANESOLO") {
        if (n >= 2) {
            if (const auto value = u32Value(t[1]))
                track.lanePlayMask = *value;
        }
    } else if (key == "GROUP_FLAGS") {
        applyGroupMasks(t, track.groupFlags, track);
    } else if (key == "GROUP_FLAGS_HIGH") {
        applyGroupMasks(t, track.groupFlagsHigh, track);
    } else if (key == "GROUP_FLAGS2") {
        applyGroupMasks(t, track.groupFlags2, track);
    } else if (key == "GROUP_FLAGS2_HIGH") {
        applyGroupMasks(t, track.groupFlags2High, track);
    }
}

}  // namespace

void parseTrack(RPPLineCursor& cursor, RPPTrack& track) {
    Tokens tokens;
    RPPBlockWalker::walk(
        cursor,
        [&](std::string_view line) {
            tokenize(line, tokens);
            if (!tokens.empty())
                readKeyLine(tokens, line, track);
        },
        [&](std::string_view line) { return readNestedBlock(line, cursor, track); });
}

std::optional<RPPHWOut> parseHardwareOutput(const std::vector<std::string_view>& t) {
    if (t.size() < 8)
        return std::nullopt;
    const auto dest = integerValue(t[1]);
    if (!dest)
        return std::nullopt;
    RPPHWOut output;
    output.dest = *dest;
    output.sendMode = integerValue(t[2]).value_or(0);
    output.volume = realValue(t[3]).value_or(1.0);
    output.pan = realValue(t[4]).value_or(0.0);
    output.mute = integerValue(t[5]).value_or(0);
    output.polarity = integerValue(t[6]).value_or(0);
    output.srcChan = integerValue(t[7]).value_or(-1);
    return output;
}

std::optional<RPPAuxRecv> parseAuxReceive(std::string_view line) {
    if (line.empty())
        return std::nullopt;
    // Dropping the first character makes the key line and the block form tokenize alike.
    const Tokens t = tokenize(line.substr(1));
    if (t.size() < 5)
        return std::nullopt;
    const auto source = integerValue(t[1]);
    const auto mode = integerValue(t[2]);
    const auto volume = realValue(t[3]);
    const auto pan = realValue(t[4]);
    if (!source || !mode || !volume || !pan)
        return std::nullopt;
    RPPAuxRecv receive;
    receive.sourceTrackIndex = *source;
    receive.mode = *mode;
    receive.volume = *volume;
    receive.pan = *pan;
    receive.muted = t.size() >= 6 && integerValue(t[5]) == std::int64_t{1};
    if (t.size() >= 9)
        receive.srcChannelMask = integerValue(t[8]).value_or(0);
    if (t.size() >= 10)
        receive.dstChannelMask = integerValue(t[9]).value_or(0);
    return receive;
}

void mergeFXChain(const FXChainParseResult& chain, RPPTrack& track) {
    const auto append = [](auto& target, const auto& source) {
        target.insert(target.end(), source.begin(), source.end());
    };
    append(track.fxChainPlugins, chain.pluginNames);
    append(track.fxCaptions, chain.captions);
    append(track.fxStates, chain.states);
    append(track.fxOpenLines, chain.openLines);
    append(track.fxBypass, chain.bypass);
    append(track.fxIDs, chain.fxids);
    append(track.fxWets, chain.wets);
    append(track.fxPresetNames, chain.presetNames);

    // Every slot's envelopes, names and native identifiers, empty maps included.
    const auto setAll = [](auto& target, const auto& source) {
        for (std::size_t slot = 0; slot < source.size(); ++slot) {
            target[static_cast<std::int64_t>(slot)] = source[slot];
        }
    };
    setAll(track.fxParmEnvs, chain.parmEnvs);
    setAll(track.fxParmNames, chain.parmNames);
    setAll(track.fxParmNativeIDs, chain.parmNativeIDs);
    // Only slots that hold something.
    const auto setNonEmpty = [](auto& target, const auto& source) {
        for (std::size_t slot = 0; slot < source.size(); ++slot) {
            if (!source[slot].empty())
                target[static_cast<std::int64_t>(slot)] = source[slot];
        }
    };
    setNonEmpty(track.fxParmEnvInactive, chain.parmEnvInactive);
    setNonEmpty(track.fxParmEnvCollisions, chain.parmEnvCollisions);
    setNonEmpty(track.fxParmRanges, chain.parmRanges);
}

}  // namespace mavrelund::ContainerBReader
