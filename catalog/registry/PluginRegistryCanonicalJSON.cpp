#include "catalog/registry/PluginRegistryCanonicalJSON.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace mavrelund::PluginRegistryCanonicalJSON {

namespace {

void append(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

void appendEscape(Bytes& out, std::uint32_t unit) {
    static constexpr char digits[] = "0123456789abcdef";
    out.push_back('\\');
    out.push_back('u');
    out.push_back(static_cast<std::uint8_t>(digits[(unit >> 12) & 0xF]));
    out.push_back(static_cast<std::uint8_t>(digits[(unit >> 8) & 0xF]));
    out.push_back(static_cast<std::uint8_t>(digits[(unit >> 4) & 0xF]));
    out.push_back(static_cast<std::uint8_t>(digits[unit & 0xF]));
}

// The scalar starting at `i`, and how many bytes it takes; an ill-formed sequence gives
// U+FFFD for one byte so that every input is written and nothing is read past the end.
std::pair<std::uint32_t, std::size_t> nextScalar(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    std::uint32_t scalar = 0;
    std::uint32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        scalar = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        scalar = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        scalar = lead & 0x07;
        minimum = 0x10000;
    } else {
        return {0xFFFD, 1};
    }
    if (text.size() - i < length)
        return {0xFFFD, 1};
    for (std::size_t k = 1; k < length; ++k) {
        const std::uint8_t next = byte(i + k);
        if ((next & 0xC0) != 0x80)
            return {0xFFFD, 1};
        scalar = (scalar << 6) | (next & 0x3F);
    }
    if (scalar < minimum || scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF))
        return {0xFFFD, 1};
    return {scalar, length};
}

void writeNumber(const JSONNumber& number, Bytes& out) {
    char buffer[32];
    switch (number.kind()) {
        case JSONNumber::Kind::signedInteger: {
            const auto result =
                std::to_chars(buffer, buffer + sizeof buffer, number.asInt64().value_or(0));
            out.insert(out.end(), buffer, result.ptr);
            return;
        }
        case JSONNumber::Kind::unsignedInteger: {
            const auto result =
                std::to_chars(buffer, buffer + sizeof buffer, number.asUInt64().value_or(0));
            out.insert(out.end(), buffer, result.ptr);
            return;
        }
        case JSONNumber::Kind::floating:
            break;
    }
    if (!number.text().empty()) {
        append(out, number.text());
        return;
    }
    // A number made in memory has no kept text: its shortest round-trip form, and null
    // for a value JSON cannot hold.
    const double value = number.asDouble();
    if (!std::isfinite(value)) {
        append(out, "null");
        return;
    }
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.insert(out.end(), buffer, result.ptr);
}

}  // namespace

Bytes data(const CatalogJSON& value) {
    Bytes out;
    out.reserve(1024);
    write(value, out);
    return out;
}

void write(const CatalogJSON& value, Bytes& out) {
    switch (value.kind()) {
        case CatalogJSON::Kind::null:
            append(out, "null");
            return;
        case CatalogJSON::Kind::boolean:
            append(out, *value.getBool() ? "true" : "false");
            return;
        case CatalogJSON::Kind::number:
            writeNumber(*value.getNumber(), out);
            return;
        case CatalogJSON::Kind::string:
            writeString(*value.getString(), out);
            return;
        case CatalogJSON::Kind::array: {
            out.push_back('[');
            bool first = true;
            for (const auto& element : *value.getArray()) {
                if (!first)
                    out.push_back(',');
                first = false;
                write(element, out);
            }
            out.push_back(']');
            return;
        }
        case CatalogJSON::Kind::object: {
            const auto& members = value.getObject()->members();
            std::vector<const JSONObject::Member*> sorted;
            sorted.reserve(members.size());
            for (const auto& member : members)
                sorted.push_back(&member);
            std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
                return scalarPrecedes(a->first, b->first);
            });
            out.push_back('{');
            bool first = true;
            for (const auto* member : sorted) {
                if (!first)
                    out.push_back(',');
                first = false;
                writeString(member->first, out);
                out.push_back(':');
                write(member->second, out);
            }
            out.push_back('}');
            return;
        }
    }
}

void writeString(std::string_view text, Bytes& out) {
    out.push_back('"');
    std::size_t i = 0;
    while (i < text.size()) {
        const auto [scalar, length] = nextScalar(text, i);
        i += length;
        switch (scalar) {
            case '"':
                append(out, "\\\"");
                continue;
            case '\\':
                append(out, "\\\\");
                continue;
            case '\b':
                append(out, "\\b");
                continue;
            case '\t':
                append(out, "\\t");
                continue;
            case '\n':
                append(out, "\\n");
                continue;
            case '\f':
                append(out, "\\f");
                continue;
            case '\r':
                append(out, "\\r");
                continue;
            default:
                break;
        }
        if (scalar >= 0x20 && scalar <= 0x7E) {
            out.push_back(static_cast<std::uint8_t>(scalar));
        } else if (scalar <= 0xFFFF) {
            appendEscape(out, scalar);
        } else {
            const std::uint32_t offset = scalar - 0x10000;
            appendEscape(out, 0xD800 + (offset >> 10));
            appendEscape(out, 0xDC00 + (offset & 0x3FF));
        }
    }
    out.push_back('"');
}

bool scalarPrecedes(std::string_view a, std::string_view b) {
    // UTF-8 keeps scalar order in its bytes, so comparing unsigned bytes compares scalars,
    // and a proper prefix comes first.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

void sortKeys(std::vector<std::string>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        return scalarPrecedes(a, b);
    });
}

}  // namespace mavrelund::PluginRegistryCanonicalJSON
