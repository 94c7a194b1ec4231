#pragma once

// JSON text in and out for codec tests: objects are written compact with sorted keys, so a
// test can compare an encoding with the text it expects.

#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONValue.hpp"
#include "platform/json/JSONWriter.hpp"

#include <string>
#include <string_view>

namespace mavrelund::QVXCodecTestText {

inline JSONObject object(std::string_view text) {
    JSONValue value = JSONReader::parse(text);
    JSONObject* result = value.getObject();
    return result != nullptr ? std::move(*result) : JSONObject();
}

inline JSONValue value(std::string_view text) {
    return JSONReader::parse(text);
}

inline std::string text(const JSONValue& value) {
    return JSONWriter::write(value);
}

inline std::string text(const JSONObject& object) {
    return JSONWriter::write(JSONValue(object));
}

}  // namespace mavrelund::QVXCodecTestText
