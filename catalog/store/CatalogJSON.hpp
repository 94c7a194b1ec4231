#pragma once

// The catalogue's JSON value is the program's one value tree. Its cases map onto it as:
// `integer` a signed number, `unsigned` an unsigned number, `number` a floating number
// made from its text (JSONNumber::fromText) that is compared and written by that text,
// then string, array, object, bool and null.
//
// Two rules differ from the tree's own and have their own functions here: equality, and
// the identity of member names (canonical equivalence of the unescaped texts).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/JSONValue.hpp"

namespace mavrelund {

using CatalogJSON = JSONValue;

// Inclusive upper bounds of the strict reader; a top-level value has depth 0.
struct PluginCatalogJSONLimits {
    std::int64_t totalBytes = 2'097'152;
    std::int64_t depth = 20;
    std::int64_t stringBytes = 65'536;
    std::int64_t arrayItems = 20'000;
    std::int64_t objectFields = 64;

    bool operator==(const PluginCatalogJSONLimits&) const = default;
};

// Same case and equal payload: integers by value and kind (`integer` 1 is not `unsigned`
// 1), numbers by their text, strings and member names by canonical equivalence, arrays in
// order, objects as maps.
bool catalogJSONEqual(const CatalogJSON& a, const CatalogJSON& b);

// The text a member name is identified by: the name itself when it is ASCII, otherwise its
// NFC form. Two names collide exactly when their keys are equal.
std::string catalogMemberKey(std::string_view name);

// The member of `object` whose name is canonically equivalent to `name`, or null.
const CatalogJSON* catalogMember(const JSONObject& object, std::string_view name);

}  // namespace mavrelund
