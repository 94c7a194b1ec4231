#include "reaper/read/RPPEnvelopeReader.hpp"

#include <string_view>

#include "reaper/read/RPPBlockWalker.hpp"
#include "reaper/read/RPPTokenizer.hpp"
#include "reaper/read/RPPValues.hpp"

namespace mavrelund::ContainerBReader {

namespace {

// The shared walk of both envelope kinds: nested blocks are skipped, lines without tokens are
// passed over; `onLine` sees the tokens of every other line.
template <class OnLine>
void walkEnvelope(RPPLineCursor& cursor, OnLine&& onLine) {
    std::vector<std::string_view> tokens;
    RPPBlockWalker::walk(
        cursor,
        [&](std::string_view line) {
            tokenize(line, tokens);
            if (!tokens.empty())
                onLine(tokens);
        },
        [](std::string_view) { return RPPBlockWalker::Nested::skip; });
}

}  // namespace

RPPEnvelopeReading parseEnvelope(RPPLineCursor& cursor) {
    RPPEnvelopeReading reading;
    // Most envelopes hold a handful of points: one allocation instead of three or four.
    reading.points.reserve(4);
    walkEnvelope(cursor, [&reading](const std::vector<std::string_view>& tokens) {
        if (tokens[0] == "ACT" && tokens.size() >= 2) {
            // Compared as text: only a literal "0" deactivates.
            if (tokens[1] == "0")
                reading.active = false;
        } else if (tokens[0] == "PT" && tokens.size() >= 3) {
            const auto position = realValue(tokens[1]);
            const auto value = realValue(tokens[2]);
            if (!position || !value)
                return;
            std::int64_t shape = 0;
            if (tokens.size() >= 4)
                shape = integerValue(tokens[3]).value_or(0);
            reading.points.push_back({*position, *value, shape});
        }
    });
    return reading;
}

std::vector<RPPTempoPoint> parseTempoEnvelope(RPPLineCursor& cursor, std::optional<bool>& active) {
    std::vector<RPPTempoPoint> points;
    walkEnvelope(cursor, [&](const std::vector<std::string_view>& tokens) {
        if (tokens[0] == "ACT" && tokens.size() >= 2) {
            if (const auto value = integerValue(tokens[1]))
                active = *value != 0;
        } else if (tokens[0] == "PT" && tokens.size() >= 3) {
            const auto position = realValue(tokens[1]);
            const auto bpm = realValue(tokens[2]);
            if (!position || !bpm)
                return;
            RPPTempoPoint point{*position, *bpm, 0, 0, false};
            if (tokens.size() >= 5) {
                if (const auto signature = integerValue(tokens[4])) {
                    // Numerator in the low 16 bits, denominator above them (sign kept).
                    point.timeSigNum = *signature & 0xFFFF;
                    point.timeSigDenom = *signature >> 16;
                }
            }
            if (tokens.size() >= 4)
                point.linear = integerValue(tokens[3]) == std::int64_t{0};
            points.push_back(point);
        }
    });
    return points;
}

}  // namespace mavrelund::ContainerBReader
