#pragma once

// The registry's canonical JSON: the one byte form over which registry rows, shards and the
// user layer's documents are digested. Pure ASCII: no white space, members ordered by the
// Unicode scalar values of their names, every scalar from U+007F up written as lower-case
// \u escapes (a surrogate pair above U+FFFF), numbers as their kept text, integers in
// decimal. This is not the catalogue's canonical form (UTF-16 member order, raw UTF-8);
// the two must never be merged, since each reproduces digests of its own documents.

#include <string>
#include <string_view>
#include <vector>

#include "catalog/store/CatalogJSON.hpp"
#include "platform/Bytes.hpp"

namespace mavrelund::PluginRegistryCanonicalJSON {

// The canonical bytes of `value`.
Bytes data(const CatalogJSON& value);

// Appends the canonical text of `value` to `out`.
void write(const CatalogJSON& value, Bytes& out);

// Appends `text` as an ASCII string literal. The one string writer of this form; text that
// is not valid UTF-8 has each offending byte written as U+FFFD.
void writeString(std::string_view text, Bytes& out);

// Whether `a` comes before `b` in Unicode scalar order (a proper prefix first); for UTF-8
// text this is the order of the bytes.
bool scalarPrecedes(std::string_view a, std::string_view b);

void sortKeys(std::vector<std::string>& keys);

}  // namespace mavrelund::PluginRegistryCanonicalJSON
