#include "reaper/read/RPPFXChainReader.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "reaper/read/RPPBlockWalker.hpp"
#include "reaper/read/RPPEnvelopeReader.hpp"
#include "reaper/read/RPPTokenizer.hpp"
#include "reaper/read/RPPValues.hpp"

namespace mavrelund::ContainerBReader {

namespace {

using Tokens = std::vector<std::string_view>;

// The token of a declaration line that holds the plug-in's caption, by kind.
std::optional<std::size_t> captionIndex(std::string_view kind) {
    if (kind == "VST" || kind == "DX")
        return 4;
    if (kind == "JS")
        return 2;
    if (kind == "AU")
        return 3;
    return std::nullopt;
}

bool isPluginKind(std::string_view name) {
    return captionIndex(name).has_value();
}

class FXChainReader {
  public:
    explicit FXChainReader(RPPLineCursor& cursor) : cursor_(cursor) {}

    FXChainParseResult run() {
        RPPBlockWalker::walk(
            cursor_, [this](std::string_view line) { readLine(line); },
            [this](std::string_view line) { return readNestedBlock(line); });
        return std::move(result_);
    }

  private:
    void readLine(std::string_view line) {
        tokenize(line, tokens_);
        if (tokens_.empty())
            return;
        const std::string_view key = tokens_[0];
        if (key == "BYPASS") {
            readBypass();
        } else if (key == "FXID" || key == "WET" || key == "PRESETNAME") {
            readSlotSetting(key);
        }
    }

    RPPBlockWalker::Nested readNestedBlock(std::string_view line) {
        const std::string_view name = blockName(line);
        if (isPluginKind(name)) {
            readDeclaration(line, name);
            return RPPBlockWalker::Nested::read;
        }
        if (name == "PARMENV") {
            readParameterEnvelope(line);
            return RPPBlockWalker::Nested::read;
        }
        // REAPER writes a "BYPASS" line right before every plug-in it declares, so a block that
        // takes up pending flags declares a plug-in of a kind that gets no slot (CLAP, a
        // container). The settings and envelopes after it are that plug-in's and must not land
        // on the slot before it.
        if (pendingBypass_) {
            pendingBypass_.reset();
            unkeptPluginOpen_ = true;
        }
        return RPPBlockWalker::Nested::skip;
    }

    std::size_t slotCount() const { return result_.pluginNames.size(); }

    void readDeclaration(std::string_view line, std::string_view kind) {
        const std::string_view declaration = line.substr(1);
        tokenize(declaration, tokens_);
        const std::size_t captionAt = *captionIndex(kind);
        result_.pluginNames.emplace_back(tokens_.size() >= 2 ? unquote(tokens_[1])
                                                             : std::string_view("<unknown>"));
        result_.captions.emplace_back(tokens_.size() > captionAt ? unquote(tokens_[captionAt])
                                                                 : std::string_view());
        result_.parmEnvs.emplace_back();
        result_.parmNames.emplace_back();
        result_.parmNativeIDs.emplace_back();
        result_.parmRanges.emplace_back();
        result_.parmEnvCollisions.emplace_back();
        result_.openLines.emplace_back(declaration);
        result_.bypass.push_back(pendingBypass_.value_or(RPPFXBypass{}));
        result_.fxids.emplace_back();
        result_.presetNames.emplace_back();
        result_.wets.emplace_back();
        result_.states.push_back(readPluginBody(cursor_));
        pendingBypass_.reset();
        unkeptPluginOpen_ = false;
    }

    void readBypass() {
        RPPFXBypass flags;
        if (tokens_.size() >= 2) {
            const auto bypassed = integerValue(tokens_[1]);
            flags.bypassed = bypassed && *bypassed != 0;
        }
        if (tokens_.size() >= 3) {
            const auto offline = integerValue(tokens_[2]);
            flags.offline = offline && *offline != 0;
        }
        pendingBypass_ = flags;
    }

    void readSlotSetting(std::string_view key) {
        if (tokens_.size() < 2 || slotCount() == 0 || unkeptPluginOpen_)
            return;
        const std::size_t slot = slotCount() - 1;
        if (key == "FXID") {
            result_.fxids[slot] = std::string(tokens_[1]);
        } else if (key == "WET") {
            if (const auto wet = realValue(tokens_[1]))
                result_.wets[slot] = *wet;
        } else {
            result_.presetNames[slot] = std::string(unquote(tokens_[1]));
        }
    }

    void readParameterEnvelope(std::string_view line) {
        // The opening line's tokens are needed after the body is read, and the body reader
        // does not touch them.
        Tokens t = tokenize(line.substr(1));
        const std::int64_t parameter = envelopeParameterIndex(t);
        RPPEnvelopeReading reading = parseEnvelope(cursor_);
        if (parameter < 0 || slotCount() == 0 || unkeptPluginOpen_)
            return;
        const std::size_t slot = slotCount() - 1;

        auto& envelopes = result_.parmEnvs[slot];
        auto& nativeIDs = result_.parmNativeIDs[slot];
        if (envelopes.contains(parameter)) {
            const auto earlier = nativeIDs.find(parameter);
            result_.parmEnvCollisions[slot].push_back(
                earlier != nativeIDs.end() ? earlier->second : std::to_string(parameter));
        }
        envelopes[parameter] = std::move(reading.points);

        if (result_.parmEnvInactive.size() < slotCount())
            result_.parmEnvInactive.resize(slotCount());
        if (reading.active) {
            result_.parmEnvInactive[slot].erase(parameter);
        } else {
            result_.parmEnvInactive[slot].insert(parameter);
        }

        if (t.size() >= 4) {
            const auto minimum = realValue(t[2]);
            const auto maximum = realValue(t[3]);
            // Written so that a not-a-number bound fails the test.
            if (minimum && maximum && *maximum >= *minimum)
                result_.parmRanges[slot][parameter] = {*minimum, *maximum};
        }

        const std::string_view address = unquote(t[1]);
        const auto colon = address.find(':');
        if (colon != std::string_view::npos && colon + 1 < address.size())
            nativeIDs[parameter] = std::string(address.substr(colon + 1));

        if (t.size() >= 6) {
            result_.parmNames[slot][parameter] = std::string(unquote(t.back()));
        } else if (colon != std::string_view::npos) {
            result_.parmNames[slot][parameter] = std::string(address.substr(colon + 1));
        }
    }

    RPPLineCursor& cursor_;
    FXChainParseResult result_;
    Tokens tokens_;
    std::optional<RPPFXBypass> pendingBypass_;
    // A plug-in without a slot was declared after the last slot.
    bool unkeptPluginOpen_ = false;
};

}  // namespace

FXChainParseResult parseFXChain(RPPLineCursor& cursor) {
    return FXChainReader(cursor).run();
}

std::string readPluginBody(RPPLineCursor& cursor) {
    std::string state;
    RPPBlockWalker::walk(
        cursor,
        [&state](std::string_view line) {
            if (line.empty())
                return;
            if (!state.empty())
                state += '\n';
            state += line;
        },
        [](std::string_view) { return RPPBlockWalker::Nested::skip; });
    return state;
}

std::int64_t envelopeParameterIndex(const std::vector<std::string_view>& tokens) {
    if (tokens.size() < 2)
        return -1;
    const std::string_view address = unquote(tokens[1]);
    // The first non-empty piece between colons, or the whole text when there is none.
    std::string_view first = address;
    std::size_t start = 0;
    while (start <= address.size()) {
        const std::size_t colon = std::min(address.find(':', start), address.size());
        if (colon > start) {
            first = address.substr(start, colon - start);
            break;
        }
        start = colon + 1;
    }
    return integerValue(first).value_or(-1);
}

}  // namespace mavrelund::ContainerBReader
