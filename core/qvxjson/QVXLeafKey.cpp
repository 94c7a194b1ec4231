// The leaf key: a clip's own encoding, reduced to placement and processing, rebuilt with one
// fixed number form and written as compact JSON with sorted keys.

#include "core/qvxjson/QVXLeafKey.hpp"

#include "core/qvxjson/QVXJSONCodec.hpp"
#include "platform/json/JSONPath.hpp"
#include "platform/json/JSONWriter.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace mavrelund {

namespace {

std::string errorText(QVXLeafKeyError::Kind kind, const std::string& text) {
    switch (kind) {
        case QVXLeafKeyError::Kind::nonFinite:
            return "Leaf key: non-finite number at " + text;
        case QVXLeafKeyError::Kind::unencodable:
            return "Leaf key: the clip could not be written: " + text;
        case QVXLeafKeyError::Kind::nestedGraph:
            return "Leaf key: the clip is not a single leaf clip";
    }
    return "Leaf key failed";
}

constexpr double twoTo63 = 9223372036854775808.0;
constexpr double twoTo64 = 18446744073709551616.0;

// One form per value: zero of any kind is the integer 0, and a whole double that fits a
// 64-bit integer is that integer. Anything else stays as it is.
JSONNumber normalizedNumber(const JSONNumber& number) {
    if (number.isInteger())
        return number.asInt64() == std::int64_t{0} ? JSONNumber(std::int64_t{0}) : number;
    const double value = number.asDouble();
    if (value == 0)
        return JSONNumber(std::int64_t{0});
    if (std::trunc(value) == value) {
        if (value >= -twoTo63 && value < twoTo63)
            return JSONNumber(static_cast<std::int64_t>(value));
        if (value > 0 && value < twoTo64)
            return JSONNumber(static_cast<std::uint64_t>(value));
    }
    return JSONNumber(value);
}

struct Work {
    enum class Kind : std::uint8_t { value, array, dictionary };
    Kind kind = Kind::value;
    const JSONValue* value = nullptr;
    std::string path;
    std::size_t count = 0;
    std::vector<std::string> keys;
};

std::string childPath(const std::string& parent, const std::string& key) {
    return parent.empty() ? key : memberPath(parent, key);
}

// Depth first with explicit stacks, an object's keys in ascending order, so that the first
// non-finite number in that order is the one reported and deep trees cost no call depth.
JSONValue rebuild(const JSONValue& root) {
    std::vector<Work> work;
    std::vector<JSONValue> finished;
    work.push_back({Work::Kind::value, &root, std::string(), 0, {}});
    while (!work.empty()) {
        Work item = std::move(work.back());
        work.pop_back();
        switch (item.kind) {
            case Work::Kind::value: {
                const JSONValue& value = *item.value;
                if (const JSONObject* object = value.getObject()) {
                    std::vector<const JSONObject::Member*> members;
                    members.reserve(object->size());
                    for (const JSONObject::Member& member : *object)
                        members.push_back(&member);
                    std::sort(members.begin(), members.end(),
                              [](const auto* a, const auto* b) { return a->first < b->first; });
                    std::vector<std::string> keys;
                    keys.reserve(members.size());
                    for (const JSONObject::Member* member : members)
                        keys.push_back(member->first);
                    work.push_back({Work::Kind::dictionary, nullptr, {}, 0, std::move(keys)});
                    for (auto it = members.rbegin(); it != members.rend(); ++it) {
                        work.push_back({Work::Kind::value,
                                        &(*it)->second,
                                        childPath(item.path, (*it)->first),
                                        0,
                                        {}});
                    }
                } else if (const JSONArray* array = value.getArray()) {
                    work.push_back({Work::Kind::array, nullptr, {}, array->size(), {}});
                    for (std::size_t i = array->size(); i-- > 0;) {
                        work.push_back(
                            {Work::Kind::value, &(*array)[i], elementPath(item.path, i), 0, {}});
                    }
                } else if (const JSONNumber* number = value.getNumber()) {
                    if (!std::isfinite(number->asDouble()))
                        throw QVXLeafKeyError(QVXLeafKeyError::Kind::nonFinite, item.path);
                    finished.emplace_back(normalizedNumber(*number));
                } else {
                    finished.push_back(value);
                }
                break;
            }
            case Work::Kind::array: {
                JSONArray array;
                array.reserve(item.count);
                const auto first = finished.end() - static_cast<std::ptrdiff_t>(item.count);
                for (auto it = first; it != finished.end(); ++it)
                    array.push_back(std::move(*it));
                finished.erase(first, finished.end());
                finished.emplace_back(std::move(array));
                break;
            }
            case Work::Kind::dictionary: {
                JSONObject object;
                object.reserve(item.keys.size());
                const auto first = finished.end() - static_cast<std::ptrdiff_t>(item.keys.size());
                auto it = first;
                for (std::string& key : item.keys)
                    object.appendUnique(std::move(key), std::move(*it++));
                finished.erase(first, finished.end());
                finished.emplace_back(std::move(object));
                break;
            }
        }
    }
    return std::move(finished.back());
}

}  // namespace

QVXLeafKeyError::QVXLeafKeyError(Kind kind, std::string text)
    : Error(errorText(kind, text)), kind(kind), text(std::move(text)) {}

bool QVXLeafKeyError::operator==(const QVXLeafKeyError& other) const {
    if (kind != other.kind)
        return false;
    return kind == Kind::nestedGraph || text == other.text;
}

namespace QVXJSONCodec {

Bytes makeLeafKey(const QVXNestedClip& clip, const std::vector<QVXFade>& fades) {
    if (clip.alternatives || clip.assembly || clip.materialAssembly ||
        !clip.materialMembers.empty()) {
        throw QVXLeafKeyError(QVXLeafKeyError::Kind::nestedGraph, std::string());
    }
    QVXNestedClip keyClip = clip;
    keyClip.name.reset();
    keyClip.sourceFile.reset();
    keyClip.sourcePoolID.reset();
    keyClip.sourceEventID.reset();
    keyClip.authoredWindow.reset();
    keyClip.chanTargetLane.reset();
    keyClip.chanSourceStart.reset();
    keyClip.chanSourceCount.reset();
    keyClip.fades = fades;
    for (QVXFade& fade : keyClip.fades) {
        fade.sourceIndex = -1;
        fade.region.reset();
    }
    JSONObject object = encodeNestedClip(keyClip);
    object.set("silencedByOverlap", JSONValue(clip.silencedByOverlap));
    const JSONValue root = rebuild(JSONValue(std::move(object)));
    try {
        return JSONWriter::writeBytes(root, JSONWriteOptions{});
    } catch (const JSONWriteError& error) {
        throw QVXLeafKeyError(QVXLeafKeyError::Kind::unencodable, error.what());
    }
}

Bytes leafKey(const QVXNestedClip& clip, const std::vector<QVXFade>& fades) {
    // Every temporary of makeLeafKey is scoped to the call, so nothing outlives it.
    return makeLeafKey(clip, fades);
}

}  // namespace QVXJSONCodec

}  // namespace mavrelund
