#include "core/qvxjson/QVXJSONCodec.hpp"

#include "core/qvxread/QVXJSONCodecFrame.hpp"

namespace mavrelund::QVXJSONCodec {

// ---- The public readers ------------------------------------------------------------------

bool readBool(const JSONObject& object, std::string_view key, bool fallback) {
    return detail::readBool(object.find(key), fallback);
}

std::optional<double> readDouble(const JSONObject& object, std::string_view key) {
    return detail::toDouble(object.find(key));
}

std::span<const JSONValue> readObjectArray(const JSONObject& object, std::string_view key) {
    return detail::readObjectArray(object.find(key));
}

std::optional<QVXColor> readColor(const JSONObject& object, std::string_view key) {
    return detail::readColor(object.find(key));
}

std::vector<std::int64_t> readIntArray(const JSONObject& object, std::string_view key) {
    return detail::readIntArray(object.find(key));
}

std::optional<std::string> readString(const JSONObject& object, std::string_view key) {
    return detail::readOptionalString(object.find(key));
}

template <>
std::optional<std::int64_t> readInteger<std::int64_t>(const JSONObject& object,
                                                      std::string_view key) {
    return detail::toInt64(object.find(key));
}

template <>
std::optional<std::uint64_t> readInteger<std::uint64_t>(const JSONObject& object,
                                                        std::string_view key) {
    return detail::toUInt64(object.find(key));
}

template <>
std::optional<std::uint32_t> readInteger<std::uint32_t>(const JSONObject& object,
                                                        std::string_view key) {
    return detail::toUInt32(object.find(key));
}

}  // namespace mavrelund::QVXJSONCodec
