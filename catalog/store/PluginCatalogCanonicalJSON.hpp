#pragma once

// The catalogue's canonical JSON text, the one byte form of everything that is signed,
// digested or compared for identity: no white space, members ordered by the UTF-16 code
// units of their names, non-ASCII written as raw UTF-8, only the escapes of the table below
// (quotation mark, backslash, \b \t \n \f \r, \u00xx with lower-case digits for the other
// controls). Numbers are written by their kept text, integers in plain decimal.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "catalog/store/CatalogJSON.hpp"

namespace mavrelund {

namespace PluginCatalogCanonicalJSON {

// Never fails. A floating number made in memory rather than from text has no kept text and
// is written in its shortest round-trip form (a non-finite one as null).
std::string text(const CatalogJSON& value);

// Whether `bytes`, read by the strict reader under `limits`, equal the canonical text of
// their value. A document the reader refuses throws its PluginCatalogFailure.
bool isCanonical(std::span<const std::uint8_t> bytes, const PluginCatalogJSONLimits& limits = {});
bool isCanonical(std::string_view bytes, const PluginCatalogJSONLimits& limits = {});

// Whether member name `a` comes before `b`: UTF-16 code units compared as unsigned numbers,
// a prefix before the longer name.
bool memberNameBefore(std::string_view a, std::string_view b);

}  // namespace PluginCatalogCanonicalJSON

namespace PluginCatalogDigest {

// SHA-256 as 64 lower-case hexadecimal digits.
std::string hexDigest(std::span<const std::uint8_t> bytes);
std::string hexDigest(std::string_view bytes);

}  // namespace PluginCatalogDigest

}  // namespace mavrelund
