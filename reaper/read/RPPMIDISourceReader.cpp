#include "reaper/read/RPPMIDISourceReader.hpp"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/CheckedArithmetic.hpp"
#include "platform/text/Base64.hpp"
#include "reaper/read/RPPBlockWalker.hpp"
#include "reaper/read/RPPTokenizer.hpp"
#include "reaper/read/RPPValues.hpp"

namespace mavrelund::ContainerBReader {

namespace {

using Tokens = std::vector<std::string_view>;

constexpr std::int64_t allNotesOff = 123;

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A note that has started and waits for its note-off.
struct OpenNote {
    std::int64_t start = 0;
    std::int64_t velocity = 0;
    bool muted = false;
};

class MIDISourceReader {
  public:
    explicit MIDISourceReader(RPPLineCursor& cursor) : cursor_(cursor) {}

    MIDISourceParseResult run() {
        RPPBlockWalker::walk(
            cursor_,
            [this](std::string_view line) {
                tokenize(line, tokens_);
                if (!tokens_.empty())
                    readKeyLine();
            },
            [this](std::string_view line) {
                tokenize(line, tokens_);
                if (tokens_[0] != "<X" && tokens_[0] != "<x")
                    return RPPBlockWalker::Nested::skip;
                readLongMessage();
                return RPPBlockWalker::Nested::read;
            });
        // Notes still open are dropped with the reading state.
        result_.sourceLengthPPQ = endTick_.value_or(tick_);
        return std::move(result_);
    }

  private:
    void readKeyLine() {
        const std::string_view key = tokens_[0];
        const std::size_t n = tokens_.size();
        if (key == "HASDATA") {
            if (n >= 3) {
                if (const auto ppq = integerValue(tokens_[2]))
                    result_.ppq = *ppq;
            }
        } else if (key == "POOLEDEVTS") {
            if (n >= 2)
                result_.poolGUID = std::string(tokens_[1]);
        } else if (key == "E" || key == "e" || key == "Em" || key == "em") {
            if (n >= 5)
                readShortEvent(key.back() == 'm');
        }
    }

    void readShortEvent(bool muted) {
        const auto delta = integerValue(tokens_[1]);
        const auto status = midiHexValue(tokens_[2]);
        const auto d1 = midiHexValue(tokens_[3]);
        const auto d2 = midiHexValue(tokens_[4]);
        if (!delta || !status || !d1 || !d2)
            return;
        // A tick beyond the 64-bit range can only come from a damaged source: the line is
        // passed over like one that does not convert, and the events before it stay.
        const std::optional<std::int64_t> tick = checkedAdd(tick_, *delta);
        if (!tick)
            return;
        tick_ = *tick;
        const std::int64_t channel = *status & 15;
        const std::int64_t type = *status >> 4;
        if (type == 9 && *d2 > 0) {
            openNotes_[*d1 | (channel << 8)].push_back({tick_, *d2, muted});
        } else if (type == 8 || type == 9) {
            closeNotes(*d1, channel);
        } else if (!muted && type >= 10 && type <= 14) {
            readController(type, *d1, *d2, channel);
        }
    }

    void closeNotes(std::int64_t pitch, std::int64_t channel) {
        const auto open = openNotes_.find(pitch | (channel << 8));
        if (open == openNotes_.end())
            return;
        for (const OpenNote& note : open->second) {
            const std::int64_t length =
                checkedSub(tick_, note.start).value_or(std::numeric_limits<std::int64_t>::max());
            result_.notes.push_back({note.start, std::max<std::int64_t>(length, 1), pitch,
                                     note.velocity, channel, note.muted});
        }
        openNotes_.erase(open);
    }

    void readController(std::int64_t type, std::int64_t d1, std::int64_t d2, std::int64_t channel) {
        RPPMIDICC record{tick_, 0, 0, 0, channel};
        switch (type) {
            case 10:
                record.kind = 5;
                record.number = d1;
                record.value = d2;
                break;
            case 11:
                if (d1 == allNotesOff) {
                    endTick_ = tick_;
                    result_.hasRecordedEnd = true;
                    return;
                }
                record.kind = 2;
                record.number = d1;
                record.value = d2;
                break;
            case 12:
                record.kind = 3;
                record.value = d1;
                break;
            case 13:
                record.kind = 4;
                record.value = d1;
                break;
            default: {
                // Pitch bend: 14 bits, centred on 0. Data far outside a byte could leave the
                // 64-bit range; such an event is passed over.
                const std::optional<std::int64_t> high = checkedMul(d2, std::int64_t{128});
                if (!high)
                    return;
                const std::optional<std::int64_t> value =
                    checkedSub(*high | d1, std::int64_t{8192});
                if (!value)
                    return;
                record.kind = 1;
                record.value = *value;
                break;
            }
        }
        result_.controllers.push_back(record);
    }

    // An "<X" or "<x" block: a long message whose body is base64 on the lines inside it.
    void readLongMessage() {
        bool goodDelta = false;
        if (tokens_.size() >= 2) {
            const auto delta = integerValue(tokens_[1]);
            const std::optional<std::int64_t> tick =
                delta && *delta >= 0 ? checkedAdd(tick_, *delta) : std::nullopt;
            if (tick) {
                tick_ = *tick;
                goodDelta = true;
            }
        }
        const bool plainKind = tokens_.size() >= 3 && integerValue(tokens_[2]) == std::int64_t{0};

        std::string body;
        bool nested = false;
        RPPBlockWalker::walk(
            cursor_, [&body](std::string_view line) { body += line; },
            [&nested](std::string_view) {
                nested = true;
                return RPPBlockWalker::Nested::skip;
            });

        if (goodDelta && plainKind && !nested) {
            const auto bytes = Base64::decode(body);
            if (bytes && !bytes->empty() && bytes->front() == 0xF0 && bytes->back() == 0xF7) {
                result_.sysEx.push_back({tick_, std::move(*bytes)});
                return;
            }
        }
        ++result_.unsupportedSysExEventCount;
    }

    RPPLineCursor& cursor_;
    MIDISourceParseResult result_;
    Tokens tokens_;
    std::int64_t tick_ = 0;
    std::optional<std::int64_t> endTick_;
    std::unordered_map<std::int64_t, std::vector<OpenNote>> openNotes_;
};

}  // namespace

std::optional<std::int64_t> midiHexValue(std::string_view token) {
    // One optional sign; from_chars takes the minus sign itself.
    std::size_t firstDigit = 0;
    if (!token.empty() && token.front() == '+') {
        token.remove_prefix(1);
    } else if (!token.empty() && token.front() == '-') {
        firstDigit = 1;
    }
    if (firstDigit >= token.size() || !isHexDigit(token[firstDigit]))
        return std::nullopt;
    std::int64_t value = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value, 16);
    if (result.ec != std::errc() || result.ptr != token.data() + token.size())
        return std::nullopt;
    return value;
}

MIDISourceParseResult parseMIDISource(RPPLineCursor& cursor) {
    return MIDISourceReader(cursor).run();
}

}  // namespace mavrelund::ContainerBReader
