#include "catalog/store/PluginCatalogCanonicalJSON.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "catalog/store/PluginCatalogStrictJSON.hpp"
#include "platform/crypto/Sha256.hpp"

namespace mavrelund {

namespace {

// The scalar starting at `i` and its length; a byte that starts no well-formed sequence
// stands for itself, so that in-memory text of any bytes still orders totally.
std::pair<std::uint32_t, std::size_t> scalarAt(std::string_view text, std::size_t i) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const unsigned char lead = s[i];
    std::size_t length = 1;
    std::uint32_t scalar = lead;
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        scalar = lead & 0x07;
    } else if (lead >= 0xE0) {
        length = 3;
        scalar = lead & 0x0F;
    } else if (lead >= 0xC2) {
        length = 2;
        scalar = lead & 0x1F;
    } else {
        return {lead, 1};
    }
    if (lead > 0xF4 || i + length > n)
        return {lead, 1};
    for (std::size_t k = 1; k < length; ++k) {
        if ((s[i + k] & 0xC0) != 0x80)
            return {lead, 1};
        scalar = (scalar << 6) | (s[i + k] & 0x3F);
    }
    return {scalar, length};
}

// The first UTF-16 code unit of a scalar; scalars with equal first units compare by value.
std::uint32_t firstUnit(std::uint32_t scalar) {
    return scalar < 0x10000 ? scalar : 0xD800 + ((scalar - 0x10000) >> 10);
}

class Writer {
  public:
    explicit Writer(std::string& out) : out_(out) {}

    void value(const CatalogJSON& value) {
        switch (value.kind()) {
            case CatalogJSON::Kind::null:
                out_ += "null";
                return;
            case CatalogJSON::Kind::boolean:
                out_ += *value.getBool() ? "true" : "false";
                return;
            case CatalogJSON::Kind::number:
                number(*value.getNumber());
                return;
            case CatalogJSON::Kind::string:
                string(*value.getString());
                return;
            case CatalogJSON::Kind::array: {
                out_ += '[';
                bool first = true;
                for (const CatalogJSON& element : *value.getArray()) {
                    if (!first)
                        out_ += ',';
                    first = false;
                    this->value(element);
                }
                out_ += ']';
                return;
            }
            case CatalogJSON::Kind::object:
                object(*value.getObject());
                return;
        }
    }

  private:
    void number(const JSONNumber& number) {
        char buffer[32];
        switch (number.kind()) {
            case JSONNumber::Kind::signedInteger: {
                const auto [end, error] =
                    std::to_chars(buffer, buffer + sizeof buffer, number.asInt64().value_or(0));
                out_.append(buffer, end);
                return;
            }
            case JSONNumber::Kind::unsignedInteger: {
                const auto [end, error] =
                    std::to_chars(buffer, buffer + sizeof buffer, number.asUInt64().value_or(0));
                out_.append(buffer, end);
                return;
            }
            case JSONNumber::Kind::floating:
                break;
        }
        if (!number.text().empty()) {
            out_ += number.text();
            return;
        }
        const double value = number.asDouble();
        if (!std::isfinite(value)) {
            out_ += "null";
            return;
        }
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        out_.append(buffer, end);
    }

    void string(std::string_view text) {
        static constexpr char hex[] = "0123456789abcdef";
        out_ += '"';
        std::size_t runStart = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c >= 0x20 && c != '"' && c != '\\')
                continue;
            out_.append(text.data() + runStart, i - runStart);
            runStart = i + 1;
            switch (c) {
                case '"':
                    out_ += "\\\"";
                    break;
                case '\\':
                    out_ += "\\\\";
                    break;
                case '\b':
                    out_ += "\\b";
                    break;
                case '\t':
                    out_ += "\\t";
                    break;
                case '\n':
                    out_ += "\\n";
                    break;
                case '\f':
                    out_ += "\\f";
                    break;
                case '\r':
                    out_ += "\\r";
                    break;
                default: {
                    const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                    out_.append(escape, sizeof escape);
                }
            }
        }
        out_.append(text.data() + runStart, text.size() - runStart);
        out_ += '"';
    }

    void object(const JSONObject& object) {
        std::vector<const JSONObject::Member*> members;
        members.reserve(object.size());
        for (const auto& member : object.members())
            members.push_back(&member);
        std::sort(members.begin(), members.end(), [](const auto* a, const auto* b) {
            return PluginCatalogCanonicalJSON::memberNameBefore(a->first, b->first);
        });
        out_ += '{';
        bool first = true;
        for (const auto* member : members) {
            if (!first)
                out_ += ',';
            first = false;
            string(member->first);
            out_ += ':';
            value(member->second);
        }
        out_ += '}';
    }

    std::string& out_;
};

}  // namespace

namespace PluginCatalogCanonicalJSON {

bool memberNameBefore(std::string_view a, std::string_view b) {
    const auto [ai, bi] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    std::size_t i = static_cast<std::size_t>(ai - a.begin());
    if (ai == a.end() || bi == b.end())
        return ai == a.end() && bi != b.end();
    const auto x = static_cast<unsigned char>(*ai);
    const auto y = static_cast<unsigned char>(*bi);
    // Bytes below E0 start (or continue) scalars below U+0800 in both names, where UTF-8 byte
    // order is code-unit order.
    if (x < 0xE0 && y < 0xE0 && (x & 0xC0) != 0x80 && (y & 0xC0) != 0x80)
        return x < y;
    // Back to the start of the scalar both names share the first bytes of.
    while (i > 0 && (static_cast<unsigned char>(a[i]) & 0xC0) == 0x80)
        --i;
    const std::uint32_t p = scalarAt(a, i).first;
    const std::uint32_t q = scalarAt(b, i).first;
    const std::uint32_t pu = firstUnit(p);
    const std::uint32_t qu = firstUnit(q);
    if (pu != qu)
        return pu < qu;
    return p < q;
}

std::string text(const CatalogJSON& value) {
    std::string out;
    Writer(out).value(value);
    return out;
}

bool isCanonical(std::span<const std::uint8_t> bytes, const PluginCatalogJSONLimits& limits) {
    const CatalogJSON value = PluginCatalogStrictJSON::parse(bytes, limits);
    const std::string canonical = text(value);
    return canonical.size() == bytes.size() &&
           std::equal(canonical.begin(), canonical.end(), bytes.begin(),
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

bool isCanonical(std::string_view bytes, const PluginCatalogJSONLimits& limits) {
    return isCanonical(std::span<const std::uint8_t>(
                           reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                       limits);
}

}  // namespace PluginCatalogCanonicalJSON

namespace PluginCatalogDigest {

std::string hexDigest(std::span<const std::uint8_t> bytes) {
    return Sha256::hexDigest(bytes);
}

std::string hexDigest(std::string_view bytes) {
    return Sha256::hexDigest(bytes);
}

}  // namespace PluginCatalogDigest

}  // namespace mavrelund
