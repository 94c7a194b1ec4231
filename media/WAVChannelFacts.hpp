#pragma once

#include "platform/Bytes.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// Channel facts of one WAV or RF64 file: its channel count, the speaker mask of an extensible
// header, and from the recorder's iXML track list the map of recorder tracks (CHANNEL_INDEX)
// onto interleaved positions (INTERLEAVE_INDEX) with a name per channel. Any doubt about the
// file's structure gives no answer; any doubt about the track list drops only what comes from
// it, so no caller works from a guessed mapping.
struct WAVChannelFacts {
    std::int64_t channels = 0;
    std::optional<std::uint32_t> speakerMask;
    // CHANNEL_INDEX → INTERLEAVE_INDEX (1-based).
    std::optional<std::map<std::int64_t, std::int64_t>> selectionMap;
    // One label per interleaved channel.
    std::optional<std::vector<std::string>> channelNames;

    bool operator==(const WAVChannelFacts&) const = default;

    // Never throws; none for an unreadable or structurally doubtful file.
    static std::optional<WAVChannelFacts> read(const std::filesystem::path& url);
    // The map and the names that an iXML chunk body yields for `channels` (the label "ixml"
    // names them apart from the fields).
    static std::optional<std::map<std::int64_t, std::int64_t>> selectionMapIxml(
        const Bytes& ixml, std::int64_t channels);
    static std::optional<std::vector<std::string>> channelNamesIxml(const Bytes& ixml,
                                                                    std::int64_t channels);
    // The cheap check before parsing: optional BOM, white space, comments and processing
    // instructions, then an element. A DOCTYPE never reaches the parser.
    static bool looksLikeXMLDocument(const Bytes& ixml);
};

}  // namespace mavrelund
