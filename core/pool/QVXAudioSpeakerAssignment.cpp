#include "core/pool/QVXAudioSpeakerAssignment.hpp"

#include "core/geometry/ClipWalk.hpp"
#include "core/geometry/QVXSessionAudioClips.hpp"
#include "core/model/QVXSession.hpp"
#include "platform/CheckedArithmetic.hpp"
#include "platform/text/TextCase.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <set>

namespace mavrelund {

namespace QVXAudioSpeakerAssignment {

namespace {

bool isSevenPlus(std::int64_t channels) {
    const auto& roles = filmLaneRoles(channels);
    return std::find(roles.begin(), roles.end(), "Lss") != roles.end();
}

std::optional<std::string> roleOfBit(int bit, bool fullSurround) {
    switch (bit) {
        case 0:
            return "L";
        case 1:
            return "R";
        case 2:
            return "C";
        case 3:
            return "LFE";
        case 4:
            return fullSurround ? "Lsr" : "Ls";
        case 5:
            return fullSurround ? "Rsr" : "Rs";
        case 9:
            return fullSurround ? "Lss" : "Ls";
        case 10:
            return fullSurround ? "Rss" : "Rs";
        case 12:
            return "Lts";
        case 14:
            return "Rts";
        default:
            return std::nullopt;
    }
}

std::vector<std::string> tokens(std::string_view name) {
    static constexpr std::string_view separators = " _.-()[]/\t";
    std::vector<std::string> result;
    std::string current;
    for (const char c : name) {
        if (separators.find(c) != std::string_view::npos) {
            if (!current.empty())
                result.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        result.push_back(std::move(current));
    return result;
}

std::int64_t positionOf(const std::vector<std::string>& roles, const std::string& role) {
    return std::find(roles.begin(), roles.end(), role) - roles.begin();
}

}  // namespace

const std::vector<std::string>& filmLaneRoles(std::int64_t channels) {
    static const std::map<std::int64_t, std::vector<std::string>> table = {
        {3, {"L", "C", "R"}},
        {5, {"L", "C", "R", "Ls", "Rs"}},
        {6, {"L", "C", "R", "Ls", "Rs", "LFE"}},
        {7, {"L", "C", "R", "Lss", "Rss", "Lsr", "Rsr"}},
        {8, {"L", "C", "R", "Lss", "Rss", "Lsr", "Rsr", "LFE"}},
        {9, {"L", "C", "R", "Lss", "Rss", "Lsr", "Rsr", "Lts", "Rts"}},
        {10, {"L", "C", "R", "Lss", "Rss", "Lsr", "Rsr", "LFE", "Lts", "Rts"}},
    };
    static const std::vector<std::string> none;
    const auto found = table.find(channels);
    return found == table.end() ? none : found->second;
}

const std::map<std::string, std::string>& roleAliases() {
    static const std::map<std::string, std::string> table = [] {
        const std::vector<std::pair<std::vector<std::string>, std::string>> spellings = {
            {{"L", "LEFT", "FL"}, "L"},
            {{"R", "RIGHT", "FR"}, "R"},
            {{"C", "CENTER", "CENTRE", "FC"}, "C"},
            {{"LFE", "SUB"}, "LFE"},
            {{"LS", "SL", "LSURR"}, "Ls"},
            {{"RS", "SR", "RSURR"}, "Rs"},
            {{"LSS", "LSIDE"}, "Lss"},
            {{"RSS", "RSIDE"}, "Rss"},
            {{"LSR", "LRS", "LB", "BL", "LREAR"}, "Lsr"},
            {{"RSR", "RRS", "RB", "BR", "RREAR"}, "Rsr"},
            {{"LTS", "LTM", "LTF", "TSL", "TFL"}, "Lts"},
            {{"RTS", "RTM", "RTF", "TSR", "TFR"}, "Rts"},
        };
        std::map<std::string, std::string> aliases;
        for (const auto& [names, role] : spellings)
            for (const auto& name : names)
                aliases.emplace(name, role);
        return aliases;
    }();
    return table;
}

bool maskMatches(std::int64_t channels, std::uint32_t mask) {
    return channels >= 1 && mask >= 1 && mask <= 0x3FFFF && std::popcount(mask) == channels;
}

std::optional<std::vector<std::int64_t>> filmLaneChannelsFromMask(
    std::int64_t channels, std::optional<std::uint32_t> mask) {
    if (!mask || (*mask != 0x3F && *mask != 0x63F && *mask != 0x563F) ||
        !maskMatches(channels, *mask))
        return std::nullopt;
    static constexpr std::array<std::uint32_t, 10> order = {0x1,  0x4,  0x2, 0x200,  0x400,
                                                            0x10, 0x20, 0x8, 0x1000, 0x4000};
    std::vector<std::int64_t> result;
    for (const auto bit : order)
        if ((*mask & bit) != 0)
            result.push_back(std::popcount(*mask & (bit - 1)));
    return result;
}

std::optional<std::vector<std::string>> maskOrderRoles(std::int64_t channels, std::uint32_t mask) {
    if (mask == 0 || channels <= 0 || mask > 0x3FFFF || std::popcount(mask) != channels)
        return std::nullopt;
    const bool fullSurround = (mask & 0x630) == 0x630;
    std::vector<std::string> roles;
    for (int bit = 0; bit <= 17; ++bit) {
        if ((mask & (1u << bit)) == 0)
            continue;
        auto role = roleOfBit(bit, fullSurround);
        if (!role)
            return std::nullopt;
        roles.push_back(std::move(*role));
    }
    return roles;
}

std::optional<std::string> canonicalRole(std::string_view channelName) {
    std::vector<std::string> candidates;
    const auto first = channelName.find_first_not_of(" \t");
    if (first != std::string_view::npos) {
        const auto last = channelName.find_last_not_of(" \t");
        candidates.emplace_back(channelName.substr(first, last - first + 1));
    } else {
        candidates.emplace_back();
    }
    const auto parts = tokens(channelName);
    if (!parts.empty()) {
        candidates.push_back(parts.front());
        candidates.push_back(parts.back());
    }
    const auto& aliases = roleAliases();
    for (const auto& candidate : candidates)
        if (auto found = aliases.find(Text::uppercased(candidate)); found != aliases.end())
            return found->second;
    return std::nullopt;
}

std::optional<QVXSpeakerRoleOverride> roleOverride(
    std::int64_t channels, std::optional<std::uint32_t> mask,
    const std::optional<std::vector<std::string>>& channelNames) {
    if (!channelNames || !mask || channels < 0 ||
        channelNames->size() != static_cast<std::uint64_t>(channels))
        return std::nullopt;
    const auto& film = filmLaneRoles(channels);
    if (film.empty())
        return std::nullopt;
    const auto maskRoles = maskOrderRoles(channels, *mask);
    if (!maskRoles)
        return std::nullopt;
    std::vector<std::string> names;
    for (const auto& name : *channelNames) {
        auto role = canonicalRole(name);
        if (!role)
            return std::nullopt;
        names.push_back(std::move(*role));
    }
    const bool sevenPlus = isSevenPlus(channels);
    const auto has = [&](const char* role) {
        return std::find(names.begin(), names.end(), role) != names.end();
    };
    const bool rearOnly = sevenPlus && (has("Lsr") || has("Rsr")) && !has("Lss") && !has("Rss");
    for (auto& role : names) {
        if (!sevenPlus) {
            if (role == "Lss" || role == "Lsr")
                role = "Ls";
            else if (role == "Rss" || role == "Rsr")
                role = "Rs";
        } else if (rearOnly) {
            if (role == "Ls")
                role = "Lss";
            else if (role == "Rs")
                role = "Rss";
        }
    }
    const std::set<std::string> nameSet(names.begin(), names.end());
    const std::set<std::string> filmSet(film.begin(), film.end());
    const std::set<std::string> maskSet(maskRoles->begin(), maskRoles->end());
    if (nameSet.size() != names.size() || nameSet != filmSet || maskSet != filmSet)
        return std::nullopt;
    if (names == *maskRoles)
        return std::nullopt;
    QVXSpeakerRoleOverride result;
    for (const auto& role : film)
        result.filmLaneFileChannels.push_back(positionOf(names, role));
    for (const auto& role : *maskRoles)
        result.maskOrderFileChannels.push_back(positionOf(names, role));
    return result;
}

std::optional<QVXSpeakerReorder> speakerReorder(const QVXPoolFile& file) {
    std::optional<std::int64_t> channels;
    if (file.cachedAudioInfo)
        channels = file.cachedAudioInfo->channels;
    else
        channels = file.channelsHint;
    if (!channels)
        return std::nullopt;
    std::optional<std::uint32_t> mask = file.speakerMaskHint;
    if (!mask && file.cachedAudioInfo)
        mask = file.cachedAudioInfo->channelMask;
    if (!mask)
        return std::nullopt;
    const auto override = roleOverride(*channels, mask, file.channelNamesHint);
    if (!override)
        return std::nullopt;
    QVXSpeakerReorder reorder{{}, *mask};
    for (const auto channel : override->maskOrderFileChannels)
        reorder.channels.push_back(channel + 1);
    return reorder;
}

std::map<std::string, QVXSpeakerReorder> speakerReorders(const QVXSession& session) {
    std::map<std::string, QVXSpeakerReorder> reorders;
    for (const auto& file : session.poolFiles) {
        if (file.mediaKind() == QVXMediaKind::video || !file.id || file.id->empty())
            continue;
        if (auto reorder = speakerReorder(file))
            reorders[*file.id] = std::move(*reorder);
    }
    if (reorders.empty())
        return reorders;
    std::set<std::string> unfit;
    forEachAudioClip(session, [&](const QVXNestedClip& clip) {
        if (!clip.sourcePoolID)
            return;
        const auto found = reorders.find(*clip.sourcePoolID);
        if (found == reorders.end())
            return;
        if (!remapChannelWindow(clip.chanSourceStart, clip.chanSourceCount,
                                clip.chanTargetLane.has_value(), found->second.channels))
            unfit.insert(*clip.sourcePoolID);
    });
    for (const auto& id : unfit)
        reorders.erase(id);
    return reorders;
}

std::optional<QVXChannelWindow> remapChannelWindow(std::optional<std::int64_t> start,
                                                   std::optional<std::int64_t> count,
                                                   bool hasTargetLane,
                                                   const std::vector<std::int64_t>& order) {
    const auto size = static_cast<std::int64_t>(order.size());
    const std::int64_t first = start.value_or(0);
    std::int64_t width = 0;
    if (!count && !hasTargetLane) {
        const std::optional<std::int64_t> rest = checkedSub(size, first);
        if (!rest)
            return std::nullopt;
        width = *rest;
    } else {
        width = count.value_or(1);
    }
    if (!hasTargetLane && first == 0 && width == size)
        return QVXChannelWindow{start, count};
    if (first < 0 || width <= 0)
        return std::nullopt;
    const std::optional<std::int64_t> end = checkedAdd(first, width);
    if (!end || *end > size)
        return std::nullopt;
    std::vector<std::int64_t> positions;
    for (std::int64_t channel = first + 1; channel <= *end; ++channel) {
        const auto found = std::find(order.begin(), order.end(), channel);
        if (found != order.end())
            positions.push_back(found - order.begin());
    }
    if (static_cast<std::int64_t>(positions.size()) != width)
        return std::nullopt;
    for (std::size_t i = 1; i < positions.size(); ++i)
        if (positions[i] != positions[0] + static_cast<std::int64_t>(i))
            return std::nullopt;
    const std::int64_t p = positions.front();
    QVXChannelWindow window{p, count};
    if (!count && !hasTargetLane)
        window.count = p + width == size ? std::nullopt : std::optional<std::int64_t>(width);
    return window;
}

}  // namespace QVXAudioSpeakerAssignment

std::optional<QVXChannelWindow> applyChannelReorder(QVXNestedClip& clip,
                                                    const std::vector<std::int64_t>& order) {
    auto window = QVXAudioSpeakerAssignment::remapChannelWindow(
        clip.chanSourceStart, clip.chanSourceCount, clip.chanTargetLane.has_value(), order);
    if (window) {
        clip.chanSourceStart = window->start;
        clip.chanSourceCount = window->count;
    }
    return window;
}

}  // namespace mavrelund
