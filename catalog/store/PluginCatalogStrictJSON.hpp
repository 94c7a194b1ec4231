#pragma once

// The strict reader of signed and digested catalogue JSON: one reading per document, under
// explicit limits, refusing what a lenient reader would tolerate (duplicate names, numbers
// not in their one canonical form, raw control characters, lone surrogates, invalid UTF-8,
// trailing data). Every refusal throws PluginCatalogFailure; nothing partial is returned.
// Pure functions; any thread may call them.

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "catalog/store/CatalogJSON.hpp"

namespace mavrelund::PluginCatalogStrictJSON {

CatalogJSON parse(std::span<const std::uint8_t> bytes, const PluginCatalogJSONLimits& limits = {});
CatalogJSON parse(std::string_view bytes, const PluginCatalogJSONLimits& limits = {});

// Every member name must be allowed (else unknownField with the name), then every required
// name present (else semanticInvalid "missing field"). Names compare by canonical
// equivalence.
void requireFields(const JSONObject& object, const std::set<std::string>& allowed,
                   const std::set<std::string>& required);

// Member accessors: none when the member is absent or of another kind.
std::optional<std::string> stringMember(const JSONObject& object, std::string_view name);
const JSONArray* arrayMember(const JSONObject& object, std::string_view name);
const JSONObject* objectMember(const JSONObject& object, std::string_view name);
std::optional<bool> boolMember(const JSONObject& object, std::string_view name);
// An `integer` member only.
std::optional<std::int64_t> int64Member(const JSONObject& object, std::string_view name);
// An `unsigned` member, or an `integer` member that is not negative.
std::optional<std::uint64_t> unsignedMember(const JSONObject& object, std::string_view name);
// An integer member converted, or a `number` member's text through parseDouble.
std::optional<double> doubleMember(const JSONObject& object, std::string_view name);

// The C library's conversion in the C locale; the whole text must be consumed, and empty
// text or text beginning with white space or NUL gives none. Out-of-range texts convert as
// strtod converts them (1e400 to infinity, 1e-400 to a finite value).
std::optional<double> parseDouble(std::string_view text);

}  // namespace mavrelund::PluginCatalogStrictJSON
