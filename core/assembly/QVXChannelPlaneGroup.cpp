#include "core/assembly/QVXChannelPlaneGroup.hpp"

#include "core/model/QVXError.hpp"
#include "core/model/QVXFade.hpp"
#include "core/qvxjson/QVXJSONCodecClipFades.hpp"
#include "platform/CheckedArithmetic.hpp"
#include "platform/json/JSONWriter.hpp"
#include "platform/text/Text.hpp"
#include "platform/text/TextKey.hpp"

#include <algorithm>
#include <map>

namespace mavrelund {
namespace {

// The fades of a plane in their document form. None when a fade holds a value the document
// cannot carry (a number that is not finite, text that is not UTF-8); such planes never
// count as equal.
std::optional<std::string> encodedFades(const QVXNestedClip& plane) {
    try {
        return QVXJSONCodec::encodedClipFades(plane, plane.fades);
    } catch (const QVXError&) {
        return std::nullopt;
    } catch (const JSONWriteError&) {
        return std::nullopt;
    }
}

bool samePoolFile(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a || !b)
        return a.has_value() == b.has_value();
    return Text::canonicallyEqual(*a, *b);
}

bool groupMerges(const std::vector<QVXNestedClip>& planes, std::int64_t maxChannels,
                 const QVXChannelPlaneGroup::Acceptance& accept) {
    const auto count = static_cast<std::int64_t>(planes.size());
    if (count < 2 || count > maxChannels)
        return false;
    for (std::int64_t lane = 0; lane < count; ++lane) {
        if (planes[static_cast<std::size_t>(lane)].chanTargetLane != lane)
            return false;
    }
    const std::optional<std::string>& pool = planes.front().sourcePoolID;
    if (!pool || pool->empty())
        return false;
    for (const QVXNestedClip& plane : planes) {
        if (!samePoolFile(plane.sourcePoolID, pool))
            return false;
        if (plane.chanSourceCount && *plane.chanSourceCount != 1)
            return false;
    }
    for (const QVXNestedClip& plane : planes) {
        if (!plane.chanSourceStart || *plane.chanSourceStart < 0)
            return false;
    }
    if (accept && !accept(planes))
        return false;
    const std::optional<std::string> firstFades = encodedFades(planes.front());
    if (!firstFades)
        return false;
    for (std::size_t i = 1; i < planes.size(); ++i) {
        if (encodedFades(planes[i]) != firstFades)
            return false;
    }
    for (std::size_t i = 1; i < planes.size(); ++i) {
        const std::optional<std::int64_t> expected = checkedAdd(*planes[i - 1].chanSourceStart, 1);
        if (!expected || *planes[i].chanSourceStart != *expected)
            return false;
    }
    return true;
}

}  // namespace

std::vector<QVXChannelPlaneGroup> QVXChannelPlaneGroup::groups(
    const std::vector<QVXNestedClip>& clips) {
    std::vector<QVXChannelPlaneGroup> result;
    std::map<TextKey, std::size_t> groupOfEvent;
    for (std::size_t position = 0; position < clips.size(); ++position) {
        const QVXNestedClip& clip = clips[position];
        if (!clip.chanTargetLane || !clip.sourceEventID || clip.sourceEventID->empty())
            continue;
        const auto [entry, isNew] =
            groupOfEvent.emplace(TextKey(*clip.sourceEventID), result.size());
        if (isNew)
            result.push_back({*clip.sourceEventID, {}});
        result[entry->second].indices.push_back(static_cast<std::int64_t>(position));
    }
    for (QVXChannelPlaneGroup& group : result) {
        std::stable_sort(group.indices.begin(), group.indices.end(),
                         [&](std::int64_t a, std::int64_t b) {
                             return *clips[static_cast<std::size_t>(a)].chanTargetLane <
                                    *clips[static_cast<std::size_t>(b)].chanTargetLane;
                         });
    }
    return result;
}

std::vector<QVXNestedClip> QVXChannelPlaneGroup::reassemble(const std::vector<QVXNestedClip>& clips,
                                                            std::int64_t maxChannels,
                                                            const Acceptance& accept) {
    // The clip standing at each position of the result; consumed positions stay empty.
    std::vector<std::optional<QVXNestedClip>> placed(clips.begin(), clips.end());
    for (const QVXChannelPlaneGroup& group : groups(clips)) {
        std::vector<QVXNestedClip> planes;
        planes.reserve(group.indices.size());
        for (const std::int64_t index : group.indices)
            planes.push_back(clips[static_cast<std::size_t>(index)]);
        if (!groupMerges(planes, maxChannels, accept))
            continue;

        QVXNestedClip merged = planes.front();
        const std::optional<std::string> name = baseName(merged.name);
        if (name && !name->empty())
            merged.name = name;
        merged.chanTargetLane.reset();
        merged.chanSourceCount = static_cast<std::int64_t>(planes.size());

        for (const std::int64_t index : group.indices)
            placed[static_cast<std::size_t>(index)].reset();
        const std::int64_t earliest = *std::min_element(group.indices.begin(), group.indices.end());
        placed[static_cast<std::size_t>(earliest)] = std::move(merged);
    }

    std::vector<QVXNestedClip> result;
    result.reserve(clips.size());
    for (std::optional<QVXNestedClip>& clip : placed) {
        if (clip)
            result.push_back(std::move(*clip));
    }
    return result;
}

std::optional<std::string> QVXChannelPlaneGroup::baseName(const std::optional<std::string>& name) {
    if (!name)
        return std::nullopt;
    const std::size_t dot = name->rfind('.');
    if (dot == std::string::npos)
        return name;
    const std::size_t following = Text::graphemeCount(std::string_view(*name).substr(dot + 1));
    if (following >= 1 && following <= 3)
        return name->substr(0, dot);
    return name;
}

}  // namespace mavrelund
