#pragma once

// The reader of a Cubase/Nuendo insert's speaker routing, shared by the codec, which decodes
// it, and the wire-shape checker, which refuses a document whose routing it cannot read.

#include "core/model/QVXSteinbergInsertRouting.hpp"
#include "platform/json/JSONValue.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace mavrelund::QVXJSONCodec {

// A number that is not negative as a signed integer and below 2^32 as an unsigned one.
bool isUInt32Number(const JSONValue* value);
// At most 64 channels of at most 256 connections, every number exact and no Boolean.
std::optional<std::vector<QVXSteinbergInsertRouting::Channel>> readRoutingChannels(
    std::string_view key, const JSONObject& object);
// The wire-shape checker relies on this giving none exactly for malformed routing.
std::optional<QVXSteinbergInsertRouting> readInsertRouting(const JSONValue* value);

}  // namespace mavrelund::QVXJSONCodec
