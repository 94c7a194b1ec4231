#pragma once

// Writes the program's value tree as JSON text: compact (no whitespace at all) or pretty
// (two-space indent, `"key" : value`), keys sorted by byte order by default, doubles in
// their shortest round-trip form.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Bytes.hpp"
#include "platform/Error.hpp"
#include "platform/json/JSONValue.hpp"

namespace mavrelund {

struct JSONWriteOptions {
    bool pretty = false;
    // Members in byte order of their UTF-8 keys (which is code-point order); otherwise in
    // the object's own order.
    bool sortedKeys = true;
    // Write every "/" as "\/".
    bool escapeSlashes = false;
};

class JSONWriteError : public Error {
  public:
    enum class Kind : std::uint8_t {
        nonFiniteNumber,
        invalidUTF8,
    };

    explicit JSONWriteError(Kind kind);

    static std::string_view reasonText(Kind kind);

    Kind kind;
};

namespace JSONWriter {

// Throws JSONWriteError for a NaN or infinite number, and for a string or key that is not
// valid UTF-8 (the text would not read back).
std::string write(const JSONValue& value, const JSONWriteOptions& options = {});
Bytes writeBytes(const JSONValue& value, const JSONWriteOptions& options = {});

}  // namespace JSONWriter

}  // namespace mavrelund
