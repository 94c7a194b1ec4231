// Feeds arbitrary bytes to the strict catalogue reader under limits drawn from the first
// input bytes. The reader must answer with a value or a PluginCatalogFailure and nothing
// else; for every value, its canonical text must read back to an equal value and be its own
// canonical text. A crash, a sanitizer report or a broken round trip is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "catalog/store/PluginCatalogCanonicalJSON.hpp"
#include "catalog/store/PluginCatalogFailure.hpp"
#include "catalog/store/PluginCatalogStrictJSON.hpp"

namespace {

using namespace mavrelund;

// Small limits often, so that every bound is met at and past its edge; the defaults
// otherwise. A limit byte of 0xFF stands for a negative limit.
std::int64_t limitFrom(std::uint8_t byte, std::int64_t fallback) {
    if (byte == 0xFF)
        return -1;
    if (byte >= 0xC0)
        return fallback;
    return byte & 0x3F;
}

// A string or member name whose value begins with U+FEFF: the reader drops one leading
// byte-order mark of every string, so such a value has no text that reads back to it. It
// comes from a string written with two leading marks.
bool holdsLeadingByteOrderMark(const CatalogJSON& value) {
    auto marked = [](const std::string& text) { return text.rfind("\xEF\xBB\xBF", 0) == 0; };
    if (const std::string* text = value.getString())
        return marked(*text);
    if (const JSONArray* array = value.getArray()) {
        for (const CatalogJSON& element : *array)
            if (holdsLeadingByteOrderMark(element))
                return true;
    }
    if (const JSONObject* object = value.getObject()) {
        for (const auto& member : object->members())
            if (marked(member.first) || holdsLeadingByteOrderMark(member.second))
                return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5)
        return 0;
    PluginCatalogJSONLimits limits;
    const PluginCatalogJSONLimits defaults;
    limits.totalBytes = data[0] >= 0x80 ? defaults.totalBytes : limitFrom(data[0], 0) * 4;
    limits.depth = limitFrom(data[1], defaults.depth);
    limits.stringBytes = limitFrom(data[2], defaults.stringBytes);
    limits.arrayItems = limitFrom(data[3], defaults.arrayItems);
    limits.objectFields = limitFrom(data[4], defaults.objectFields);
    const std::span<const std::uint8_t> input(data + 5, size - 5);

    CatalogJSON value;
    try {
        value = PluginCatalogStrictJSON::parse(input, limits);
    } catch (const PluginCatalogFailure&) {
        return 0;
    }
    const std::string canonical = PluginCatalogCanonicalJSON::text(value);
    if (holdsLeadingByteOrderMark(value))
        return 0;
    // The canonical text may be longer than the input (escapes of controls), so read it back
    // under a total bound that admits it.
    PluginCatalogJSONLimits roomy = limits;
    roomy.totalBytes = static_cast<std::int64_t>(canonical.size());
    CatalogJSON again;
    try {
        again = PluginCatalogStrictJSON::parse(canonical, roomy);
    } catch (const PluginCatalogFailure&) {
        std::abort();  // the canonical text of an accepted value was refused
    }
    if (!catalogJSONEqual(value, again))
        std::abort();
    if (PluginCatalogCanonicalJSON::text(again) != canonical)
        std::abort();
    return 0;
}
