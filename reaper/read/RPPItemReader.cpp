#include "reaper/read/RPPItemReader.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reaper/read/RPPBlockWalker.hpp"
#include "reaper/read/RPPEnvelopeReader.hpp"
#include "reaper/read/RPPFXChainReader.hpp"
#include "reaper/read/RPPMIDISourceReader.hpp"
#include "reaper/read/RPPSourceReader.hpp"
#include "reaper/read/RPPTokenizer.hpp"
#include "reaper/read/RPPValues.hpp"

namespace mavrelund::ContainerBReader {

namespace {

using Tokens = std::vector<std::string_view>;

// 2^63 as a double: the first value outside the signed 64-bit range.
constexpr double twoTo63 = 9223372036854775808.0;

// The reading state of one item block.
class ItemReader {
  public:
    ItemReader(RPPLineCursor& cursor, RPPItem& item) : cursor_(cursor), item_(item) {}

    void run() {
        Tokens tokens;
        const bool closed = RPPBlockWalker::walk(
            cursor_,
            [&](std::string_view line) {
                tokenize(line, tokens);
                if (!tokens.empty())
                    readKeyLine(tokens);
            },
            [this](std::string_view line) { return readNestedBlock(line); });
        // A block cut off by the end of the text keeps what was read; its last take is lost.
        if (closed)
            item_.takes.push_back(std::move(take_));
    }

  private:
    void readKeyLine(const Tokens& t) {
        const std::string_view key = t[0];
        const std::size_t n = t.size();
        if (key == "POSITION") {
            setReal(t, 1, item_.position);
        } else if (key == "LENGTH") {
            setReal(t, 1, item_.length);
        } else if (key == "SNAPOFFS") {
            setReal(t, 1, item_.snapoffs);
        } else if (key == "BEAT") {
            setInteger(t, 1, item_.beatMode);
        } else if (key == "LOOP") {
            if (n >= 2) {
                if (const auto value = integerValue(t[1]))
                    item_.loop = *value != 0;
            }
        } else if (key == "MUTE") {
            if (n >= 2) {
                if (const auto value = integerValue(t[1]))
                    item_.muted = *value != 0;
            }
        } else if (key == "MIXFLAG") {
            if (n >= 2)
                item_.mixFlag = integerValue(t[1]);
        } else if (key == "IGUID") {
            if (n >= 2)
                item_.iguid = std::string(t[1]);
        } else if (key == "COLOR") {
            readColor(t);
        } else if (key == "YPOS") {
            readYPos(t);
        } else if (key == "COMP") {
            setInteger(t, 2, item_.activeTakeIndex);
        } else if (key == "FADE_NEW_PARAMETERS") {
            item_.fadeNewParameters = true;
        } else if (key == "FADEIN") {
            readFade(t, item_.fadeIn);
        } else if (key == "FADEOUT") {
            readFade(t, item_.fadeOut);
        } else if (key == "VOLPAN") {
            if (n >= 2)
                readVolPan(t);
        } else if (key == "TAKEVOLPAN") {
            if (n >= 2)
                readTakeVolPan(t);
        } else if (key == "NAME") {
            if (n >= 2) {
                take_.name = std::string(unquote(t[1]));
                if (active_)
                    item_.name = take_.name;
            }
        } else if (key == "GUID") {
            if (n >= 2)
                take_.guid = std::string(t[1]);
        } else if (key == "SOFFS") {
            if (n >= 2)
                readSourceOffset(t);
        } else if (key == "PLAYRATE") {
            readPlayRate(t);
        } else if (key == "CHANMODE") {
            if (n >= 2) {
                if (const auto value = integerValue(t[1])) {
                    take_.chanMode = *value;
                    if (active_)
                        item_.chanMode = *value;
                }
            }
        } else if (key == "SM") {
            readStretchMarkers(t);
        } else if (key == "TAKE") {
            startTake(t);
        }
    }

    void readColor(const Tokens& t) {
        if (t.size() < 2)
            return;
        const auto color = integerValue(t[1]);
        if (!color)
            return;
        item_.color = *color;
        item_.colorEncoding =
            t.size() >= 3 ? std::optional<std::string>(std::string(t[2])) : std::nullopt;
    }

    void readYPos(const Tokens& t) {
        setReal(t, 1, item_.ypos);
        if (t.size() < 3)
            return;
        const auto y = realValue(t[1]);
        const auto h = realValue(t[2]);
        if (!y || !h || !std::isfinite(*y) || !std::isfinite(*h) || !(*h > 0.0001))
            return;
        const double lane = std::round(*y / *h);  // halves away from zero
        if (lane >= -twoTo63 && lane < twoTo63) {
            item_.playlistLane = static_cast<std::int64_t>(lane);
        }
    }

    static void readFade(const Tokens& t, RPPFade& fade) {
        std::vector<double> fields;
        fields.reserve(t.size() - 1);
        bool allConvert = true;
        for (std::size_t i = 1; i < t.size() && allConvert; ++i) {
            const auto value = realValue(t[i]);
            if (value) {
                fields.push_back(*value);
            } else {
                allConvert = false;
            }
        }
        // Token i as a real, reusing the conversions just made: the tokens before the first
        // that failed are in `fields`.
        const auto real = [&](std::size_t i) -> std::optional<double> {
            if (i - 1 < fields.size())
                return fields[i - 1];
            return realValue(t[i]);
        };
        if (t.size() >= 2) {
            if (const auto curve = real(1))
                fade.curveType = *curve;
        }
        if (t.size() >= 3) {
            if (const auto written = real(2)) {
                double alternative = 0.0;
                if (t.size() >= 4)
                    alternative = real(3).value_or(0.0);
                fade.time = alternative != 0.0 ? alternative : *written;
            }
        }
        if (t.size() >= 7) {
            if (const auto shape = real(6))
                fade.shape = *shape;
        }
        fade.sourceFields = allConvert ? std::optional(std::move(fields)) : std::nullopt;
    }

    // Stores a gain on the current take (and the item when active) as magnitude and phase.
    void applyGain(double gain) {
        take_.volume = std::fabs(gain);
        if (gain < 0) {
            take_.phaseInverted = true;
            if (active_)
                item_.phaseInverted = true;
        }
        if (active_)
            item_.volume = std::fabs(gain);
    }

    void applyPan(std::string_view token) {
        if (const auto pan = realValue(token)) {
            take_.pan = *pan;
            if (active_)
                item_.pan = *pan;
        }
    }

    // VOLPAN volume pan [x] trim
    void readVolPan(const Tokens& t) {
        if (const auto volume = realValue(t[1])) {
            double trim = 1.0;
            if (t.size() >= 4)
                trim = realValue(t[3]).value_or(1.0);
            itemVolumeMagnitude_ = std::fabs(*volume);
            applyGain(*volume * trim);
        }
        if (t.size() >= 3)
            applyPan(t[2]);
    }

    // TAKEVOLPAN pan volume; the take's gain is relative to the item's volume.
    void readTakeVolPan(const Tokens& t) {
        if (t.size() >= 3) {
            if (const auto volume = realValue(t[2]))
                applyGain(*volume * itemVolumeMagnitude_);
        }
        applyPan(t[1]);
    }

    void readSourceOffset(const Tokens& t) {
        if (const auto offset = realValue(t[1])) {
            runningSourceOffset_ = *offset;
            take_.soffs = *offset;
            if (active_) {
                item_.soffs = *offset;
                item_.midiSoffsQN = std::nullopt;
            }
        }
        if (t.size() >= 3) {
            if (const auto quarterNotes = realValue(t[2]); quarterNotes && active_) {
                item_.midiSoffsQN = *quarterNotes;
            }
        }
    }

    void readPlayRate(const Tokens& t) {
        if (t.size() >= 2) {
            if (const auto rate = realValue(t[1])) {
                take_.playRate = *rate;
                if (active_)
                    item_.playRate = *rate;
            }
        }
        if (t.size() >= 3) {
            if (const auto preserve = integerValue(t[2])) {
                take_.preservePitch = *preserve;
                if (active_)
                    item_.preservePitch = *preserve;
            }
        }
        if (t.size() >= 4) {
            if (const auto semitones = realValue(t[3])) {
                take_.pitchOffset = *semitones;
                if (active_)
                    item_.pitchOffset = *semitones;
            }
        }
        std::vector<double> tail;
        if (t.size() > 4)
            tail.reserve(t.size() - 4);
        for (std::size_t i = 4; i < t.size(); ++i) {
            const auto value = realValue(t[i]);
            if (!value || !std::isfinite(*value))
                break;
            tail.push_back(*value);
        }
        if (active_)
            item_.playRateTail = tail;
        take_.playRateTail = std::move(tail);
    }

    // SM pos src [slope] + pos src [slope] + ...
    void readStretchMarkers(const Tokens& t) {
        std::vector<RPPStretchMarker> markers;
        bool lineFault = false;
        double group[3] = {0.0, 0.0, 0.0};
        std::size_t groupSize = 0;  // saturates above 3: such a group is faulty anyway
        const auto closeGroup = [&] {
            if (groupSize == 2) {
                markers.push_back({group[0], group[1], 0.0});
            } else if (groupSize == 3) {
                markers.push_back({group[0], group[1], group[2]});
            } else {
                lineFault = true;
            }
            groupSize = 0;
        };
        for (std::size_t i = 1; i < t.size(); ++i) {
            if (t[i] == "+") {
                closeGroup();
                continue;
            }
            const auto value = realValue(t[i]);
            if (!value || !std::isfinite(*value)) {
                lineFault = true;
                continue;
            }
            if (groupSize < 3)
                group[groupSize] = *value;
            if (groupSize <= 3)
                ++groupSize;
        }
        closeGroup();

        take_.hasStretchMarkers = true;
        take_.stretchMarkers.insert(take_.stretchMarkers.end(), markers.begin(), markers.end());
        takeMarkerFault_ = takeMarkerFault_ || lineFault;
        take_.stretchMarkersMalformed = takeMarkerFault_;
        if (active_) {
            item_.hasStretchMarkers = true;
            item_.stretchMarkers.insert(item_.stretchMarkers.end(), markers.begin(), markers.end());
            item_.stretchMarkersMalformed = item_.stretchMarkersMalformed || lineFault;
        }
    }

    void startTake(const Tokens& t) {
        ++item_.takeCount;
        item_.takes.push_back(std::move(take_));
        take_ = RPPTake{};
        runningSourceOffset_ = 0.0;
        takeMarkerFault_ = false;
        active_ = false;
        for (const auto token : t) {
            if (token == "SEL")
                active_ = true;
        }
        if (!active_)
            return;
        item_.activeTakeIndex = static_cast<std::int64_t>(item_.takes.size());
        item_.name.clear();
        item_.sourceFile.clear();
        item_.isVideo = false;
        item_.isEmptySource = false;
        item_.soffs = 0.0;
        item_.preservePitch = 1;
        item_.playRate = 1.0;
        item_.pitchOffset = 0.0;
        item_.playRateTail = std::nullopt;
        item_.chanMode = 0;
        item_.hasItemFX = false;
        item_.volume = itemVolumeMagnitude_;
        item_.pan = 0.0;
        item_.volumeEnvelope.clear();
        item_.isReversed = false;
        item_.phaseInverted = false;
        item_.hasStretchMarkers = false;
        item_.stretchMarkers.clear();
        item_.stretchMarkersMalformed = false;
    }

    RPPBlockWalker::Nested readNestedBlock(std::string_view line) {
        const std::string_view name = blockName(line);
        if (name == "SOURCE") {
            readSource(line);
        } else if (name == "VOLENV") {
            readVolumeEnvelope();
        } else if (name == "TAKEFX" || name == "ITEMFX") {
            return readTakeFX();
        } else {
            return RPPBlockWalker::Nested::skip;
        }
        return RPPBlockWalker::Nested::read;
    }

    void readVolumeEnvelope() {
        RPPEnvelopeReading reading = parseEnvelope(cursor_);
        if (!reading.active)
            reading.points.clear();
        if (active_) {
            item_.volumeEnvelope = reading.points;
        } else if (!reading.points.empty()) {
            item_.inactiveTakeHasEnvOrFX = true;
        }
        take_.volumeEnvelope = std::move(reading.points);
    }

    RPPBlockWalker::Nested readTakeFX() {
        if (!active_) {
            item_.inactiveTakeHasEnvOrFX = true;
            return RPPBlockWalker::Nested::skip;
        }
        item_.hasItemFX = true;
        FXChainParseResult chain = parseFXChain(cursor_);
        item_.takeFXNames = std::move(chain.pluginNames);
        item_.takeFXStates = std::move(chain.states);
        item_.takeFXOpenLines = std::move(chain.openLines);
        item_.takeFXBypass = std::move(chain.bypass);
        return RPPBlockWalker::Nested::read;
    }

    void readSource(std::string_view header) {
        take_.isEmptySource = header == "<SOURCE EMPTY";
        if (active_)
            item_.isEmptySource = take_.isEmptySource;
        if (header == "<SOURCE MIDI" || header == "<SOURCE MIDIPOOL") {
            readMIDISource(header);
            return;
        }
        SourceParseResult source = parseSource(cursor_, sourceAvailabilityHint(header));
        runningSourceOffset_ += source.startPosition;
        take_.soffs = runningSourceOffset_;
        take_.sourceAvailability = source.availability;
        if (source.isReversed)
            take_.isReversed = true;
        if (!active_) {
            take_.sourceFile = std::move(source.file);
            return;
        }
        item_.sourceFile = source.file;
        take_.sourceFile = std::move(source.file);
        item_.sourceAvailability = source.availability;
        item_.isVideo = header.starts_with("<SOURCE VIDEO") || source.isVideo;
        item_.soffs += source.startPosition;
        if (source.isReversed)
            item_.isReversed = true;
    }

    void readMIDISource(std::string_view header) {
        MIDISourceParseResult midi = parseMIDISource(cursor_);
        if (!active_)
            return;
        item_.isMIDI = true;
        item_.midiSourceIsPoolReference = header == "<SOURCE MIDIPOOL";
        item_.midiPPQ = midi.ppq;
        item_.midiNotes = std::move(midi.notes);
        item_.midiControllers = std::move(midi.controllers);
        item_.midiSysEx = std::move(midi.sysEx);
        item_.midiUnsupportedSysExEventCount = midi.unsupportedSysExEventCount;
        item_.midiPoolGUID = std::move(midi.poolGUID);
        item_.midiSourceLengthPPQ = midi.sourceLengthPPQ;
        item_.midiHasRecordedEnd = midi.hasRecordedEnd;
    }

    RPPLineCursor& cursor_;
    RPPItem& item_;
    RPPTake take_;
    bool active_ = true;
    double itemVolumeMagnitude_ = 1.0;
    double runningSourceOffset_ = 0.0;
    bool takeMarkerFault_ = false;
};

}  // namespace

void parseItem(RPPLineCursor& cursor, RPPItem& item) {
    ItemReader(cursor, item).run();
}

}  // namespace mavrelund::ContainerBReader
