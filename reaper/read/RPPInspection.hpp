#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Error.hpp"
#include "platform/FieldList.hpp"
#include "platform/json/JSONValue.hpp"
#include "reaper/read/RPPProject.hpp"

namespace mavrelund {

// A compact summary of a REAPER project file: its format and version, rate settings, counts,
// and every plug-in insert of every track. Field labels and order are also the JSON keys.

// One point of a plug-in parameter envelope.
struct RPPEnvelopePointInspection {
    double position = 0.0;
    double value = 0.0;
    std::int64_t shape = 0;

    JSONValue toJSON() const;
    // Throws RPPInspectionDecodeError when a key is missing or has the wrong type.
    static RPPEnvelopePointInspection fromJSON(const JSONValue& json);

    bool operator==(const RPPEnvelopePointInspection&) const = default;
};
MAVRELUND_FIELDS(RPPEnvelopePointInspection, position, value, shape)

// The envelope of one plug-in parameter.
struct RPPParameterEnvelopeInspection {
    std::int64_t parameterID = 0;
    std::string name;  // empty when the track names no such parameter
    std::vector<RPPEnvelopePointInspection> points;

    JSONValue toJSON() const;
    static RPPParameterEnvelopeInspection fromJSON(const JSONValue& json);

    bool operator==(const RPPParameterEnvelopeInspection&) const = default;
};
MAVRELUND_FIELDS(RPPParameterEnvelopeInspection, parameterID, name, points)

// One plug-in slot of one track.
struct RPPChannelInsertInspection {
    std::int64_t trackIndex = 0;  // among ordinary tracks
    std::string trackName;
    std::int64_t slot = 0;
    std::string name;  // the caption, or the plug-in name when the caption is empty
    std::string openLine;
    bool bypassed = false;
    bool offline = false;
    std::int64_t encodedStateCharacterCount = 0;  // grapheme clusters, line feeds included
    std::vector<RPPParameterEnvelopeInspection> parameterEnvelopes;  // ascending parameterID

    JSONValue toJSON() const;
    static RPPChannelInsertInspection fromJSON(const JSONValue& json);

    bool operator==(const RPPChannelInsertInspection&) const = default;
};
MAVRELUND_FIELDS(RPPChannelInsertInspection, trackIndex, trackName, slot, name, openLine, bypassed,
                 offline, encodedStateCharacterCount, parameterEnvelopes)

struct RPPInspection {
    std::string format = "RPP";
    std::string reaperVersion;  // without enclosing double quotes
    std::int64_t sampleRate = 0;
    std::int64_t frameRatePreset = 0;
    std::optional<std::int64_t> frameRateLiteralFPS;
    std::optional<std::int64_t> frameRateModeFlag;
    std::int64_t trackCount = 0;  // the master track is not counted
    std::int64_t itemCount = 0;
    std::int64_t audioItemCount = 0;  // neither MIDI nor video
    std::int64_t midiItemCount = 0;
    std::int64_t videoItemCount = 0;
    std::int64_t markerCount = 0;
    std::int64_t tempoPointCount = 0;
    std::vector<RPPChannelInsertInspection> channelInserts;

    // Reads and validates the project file as ContainerBReader::parseContentsOf does, without a
    // cancellation token, and summarises it. Throws that reader's errors unchanged.
    static RPPInspection fromContentsOf(const std::filesystem::path& file);
    // The summary of a project already read.
    static RPPInspection fromProject(const RPPProject& project);

    // An object with the fields as keys; absent optional fields are left out.
    JSONValue toJSON() const;
    // Requires every non-optional key, takes a missing optional key as absent and ignores
    // other keys. Throws RPPInspectionDecodeError.
    static RPPInspection fromJSON(const JSONValue& json);

    bool operator==(const RPPInspection&) const = default;
};
MAVRELUND_FIELDS(RPPInspection, format, reaperVersion, sampleRate, frameRatePreset,
                 frameRateLiteralFPS, frameRateModeFlag, trackCount, itemCount, audioItemCount,
                 midiItemCount, videoItemCount, markerCount, tempoPointCount, channelInserts)

// A JSON value that is not the object form of an inspection record.
class RPPInspectionDecodeError : public Error {
  public:
    enum class Case { notAnObject, missingKey, wrongType };

    RPPInspectionDecodeError(Case errorCase, std::string path);

    Case errorCase() const { return case_; }
    // Where the fault sits, e.g. "$.channelInserts[2].slot".
    const std::string& path() const { return path_; }

  private:
    Case case_;
    std::string path_;
};

}  // namespace mavrelund
