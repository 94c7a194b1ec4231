#include "catalog/store/CatalogJSON.hpp"

#include "catalog/store/PluginCatalogCanonicalJSON.hpp"
#include "platform/text/TextKey.hpp"

namespace mavrelund {

namespace {

bool isASCII(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

bool sameText(std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    // Canonically equivalent texts differ in bytes only where one of them is not ASCII.
    if (isASCII(a) && isASCII(b))
        return false;
    return TextKey(a) == TextKey(b);
}

bool sameNumber(const JSONNumber& a, const JSONNumber& b) {
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
        case JSONNumber::Kind::signedInteger:
            return a.asInt64() == b.asInt64();
        case JSONNumber::Kind::unsignedInteger:
            return a.asUInt64() == b.asUInt64();
        case JSONNumber::Kind::floating:
            break;
    }
    if (!a.text().empty() && !b.text().empty())
        return a.text() == b.text();
    return PluginCatalogCanonicalJSON::text(CatalogJSON(a)) ==
           PluginCatalogCanonicalJSON::text(CatalogJSON(b));
}

}  // namespace

std::string catalogMemberKey(std::string_view name) {
    if (isASCII(name))
        return std::string(name);
    return TextKey(name).text();
}

const CatalogJSON* catalogMember(const JSONObject& object, std::string_view name) {
    if (const CatalogJSON* exact = object.find(name))
        return exact;
    const std::string key = catalogMemberKey(name);
    const bool asciiName = isASCII(name);
    for (const auto& member : object.members()) {
        if (asciiName && isASCII(member.first))
            continue;  // already compared by bytes above
        if (catalogMemberKey(member.first) == key)
            return &member.second;
    }
    return nullptr;
}

bool catalogJSONEqual(const CatalogJSON& a, const CatalogJSON& b) {
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
        case CatalogJSON::Kind::null:
            return true;
        case CatalogJSON::Kind::boolean:
            return *a.getBool() == *b.getBool();
        case CatalogJSON::Kind::number:
            return sameNumber(*a.getNumber(), *b.getNumber());
        case CatalogJSON::Kind::string:
            return sameText(*a.getString(), *b.getString());
        case CatalogJSON::Kind::array: {
            const JSONArray& x = *a.getArray();
            const JSONArray& y = *b.getArray();
            if (x.size() != y.size())
                return false;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (!catalogJSONEqual(x[i], y[i]))
                    return false;
            return true;
        }
        case CatalogJSON::Kind::object: {
            const JSONObject& x = *a.getObject();
            const JSONObject& y = *b.getObject();
            if (x.size() != y.size())
                return false;
            for (const auto& member : x.members()) {
                const CatalogJSON* other = catalogMember(y, member.first);
                if (other == nullptr || !catalogJSONEqual(member.second, *other))
                    return false;
            }
            return true;
        }
    }
    return false;
}

}  // namespace mavrelund
