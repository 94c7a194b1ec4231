#pragma once

// Reads a JSON document into the program's value tree. Strict by default: one value of any
// kind, optional surrounding whitespace, valid UTF-8, and a bounded nesting depth so that
// hostile documents can neither exhaust the stack nor the patience of the caller.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Error.hpp"
#include "platform/json/JSONValue.hpp"

namespace mavrelund {

struct JSONReadOptions {
    // Arrays and objects nested deeper than this are refused. The bound also keeps the
    // recursive copy, comparison and destruction of the tree within a safe stack depth.
    std::size_t maxDepth = 512;
    // Accept one comma after the last element of an array or member of an object.
    bool allowTrailingCommas = false;
};

class JSONReadError : public Error {
  public:
    enum class Kind : std::uint8_t {
        unexpectedEnd,
        invalidValue,
        expectedKey,
        expectedColon,
        expectedCommaOrBrace,
        expectedCommaOrBracket,
        invalidEscape,
        invalidUnicodeEscape,
        controlCharacter,
        invalidUTF8,
        invalidNumber,
        numberOutOfRange,
        nestingTooDeep,
        trailingData,
        documentTooLarge,
    };

    JSONReadError(Kind kind, std::size_t offset);

    // The short English reason for each kind, e.g. "invalid UTF-8".
    static std::string_view reasonText(Kind kind);

    Kind kind;
    // Byte offset in the document where the problem was found.
    std::size_t offset;
    std::string reason;
};

namespace JSONReader {

// Parses `text` as one JSON document. Throws JSONReadError. In an object, a key that
// appears again replaces the earlier value but keeps the earlier position.
JSONValue parse(std::string_view text, const JSONReadOptions& options = {});

}  // namespace JSONReader

}  // namespace mavrelund
