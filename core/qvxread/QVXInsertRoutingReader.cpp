#include "core/qvxread/QVXInsertRoutingReader.hpp"

#include "core/qvxread/QVXJSONCodecFrame.hpp"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace mavrelund::QVXJSONCodec {
namespace {

using namespace detail;
using Routing = QVXSteinbergInsertRouting;

constexpr std::uint64_t twoTo32 = std::uint64_t{1} << 32;

}  // namespace

bool isUInt32Number(const JSONValue* value) {
    const std::optional<std::int64_t> asSigned = toInt64(value);
    const std::optional<std::uint64_t> asUnsigned = toUInt64(value);
    return asSigned && *asSigned >= 0 && asUnsigned && *asUnsigned < twoTo32;
}

std::optional<std::vector<QVXSteinbergInsertRouting::Channel>> readRoutingChannels(
    std::string_view key, const JSONObject& object) {
    constexpr std::size_t maxChannels = 64;
    constexpr std::size_t maxConnections = 256;
    if (object.empty())
        return std::nullopt;
    const JSONArray* channels = objectArray(object.find(key));
    if (channels == nullptr || channels->size() > maxChannels)
        return std::nullopt;
    std::vector<Routing::Channel> result;
    result.reserve(channels->size());
    for (const JSONValue& element : *channels) {
        const JSONObject& item = *element.getObject();
        const JSONValue* speaker = item.find("speaker");
        const JSONArray* connections = objectArray(item.find("connections"));
        if (speaker == nullptr || connections == nullptr || connections->size() > maxConnections)
            return std::nullopt;
        const std::optional<std::uint64_t> speakerValue = exactUInt64(*speaker);
        if (!speakerValue)
            return std::nullopt;
        Routing::Channel channel;
        channel.speaker = *speakerValue;
        channel.connections.reserve(connections->size());
        for (const JSONValue& connectionValue : *connections) {
            const JSONObject& entry = *connectionValue.getObject();
            const JSONValue* id = entry.find("id");
            const JSONValue* arrangement = entry.find("arrangementIndex");
            const JSONValue* connectionSpeaker = entry.find("speaker");
            if (id == nullptr || arrangement == nullptr || connectionSpeaker == nullptr)
                return std::nullopt;
            const auto idValue = exactInt64(*id);
            const auto arrangementValue = exactInt64(*arrangement);
            const auto connectionSpeakerValue = exactUInt64(*connectionSpeaker);
            if (!idValue || !arrangementValue || !connectionSpeakerValue)
                return std::nullopt;
            channel.connections.push_back({*idValue, *arrangementValue, *connectionSpeakerValue});
        }
        result.push_back(std::move(channel));
    }
    return result;
}

std::optional<QVXSteinbergInsertRouting> readInsertRouting(const JSONValue* value) {
    const JSONObject* object = objectAt(value);
    if (object == nullptr)
        return std::nullopt;
    auto previousOutput = readRoutingChannels("previousOutput", *object);
    if (!previousOutput)
        return std::nullopt;
    auto input = readRoutingChannels("input", *object);
    if (!input)
        return std::nullopt;
    return Routing{std::move(*previousOutput), std::move(*input)};
}

}  // namespace mavrelund::QVXJSONCodec
