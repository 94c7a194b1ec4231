#pragma once

// Buses and hardware output paths in the QVX codec. Encoders are total; decoders are lenient
// and never fail.

#include "core/model/QVXBus.hpp"
#include "core/model/QVXHardwarePath.hpp"
#include "platform/json/JSONValue.hpp"

#include <span>
#include <vector>

namespace mavrelund::QVXJSONCodec {

// The default bus gives {"name": "", "format": ""}; a missing "format" reads as "stereo".
JSONObject encodeBus(const QVXBus& bus);
QVXBus decodeBus(const JSONObject& object);
JSONObject encodeHardwarePath(const QVXHardwarePath& path);
QVXHardwarePath decodeHardwarePath(const JSONObject& object);
std::vector<QVXHardwarePath> decodeHardwarePaths(std::span<const JSONValue> objects);

}  // namespace mavrelund::QVXJSONCodec
