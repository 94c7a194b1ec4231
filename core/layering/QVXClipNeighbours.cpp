#include "core/layering/QVXClipNeighbours.hpp"

#include <algorithm>
#include <numeric>
#include <set>
#include <utility>

namespace mavrelund::QVXTrackClips {

QVXClipNeighbours::QVXClipNeighbours(const std::vector<QVXNestedClip>& clips) {
    const std::size_t count = clips.size();
    auto low = [&](std::size_t i) { return std::min(clips[i].start, clips[i].end); };
    auto high = [&](std::size_t i) { return std::max(clips[i].start, clips[i].end); };

    std::vector<std::size_t> byLow(count);
    std::iota(byLow.begin(), byLow.end(), std::size_t{0});
    std::stable_sort(byLow.begin(), byLow.end(),
                     [&](std::size_t a, std::size_t b) { return low(a) < low(b); });

    // Sweep the spans by their low ends; every span still open when another begins meets it.
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    std::set<std::pair<std::int64_t, std::size_t>> open;
    for (const std::size_t i : byLow) {
        while (!open.empty() && open.begin()->first < low(i))
            open.erase(open.begin());
        for (const auto& [end, other] : open)
            pairs.emplace_back(static_cast<std::int64_t>(other), static_cast<std::int64_t>(i));
        open.emplace(high(i), i);
    }

    std::vector<std::size_t> degree(count, 0);
    for (const auto& [a, b] : pairs) {
        ++degree[static_cast<std::size_t>(a)];
        ++degree[static_cast<std::size_t>(b)];
    }
    offsets_.assign(count + 1, 0);
    for (std::size_t i = 0; i < count; ++i)
        offsets_[i + 1] = offsets_[i] + degree[i];
    indices_.resize(offsets_[count]);
    std::vector<std::size_t> fill(offsets_.begin(), offsets_.end() - 1);
    for (const auto& [a, b] : pairs) {
        indices_[fill[static_cast<std::size_t>(a)]++] = b;
        indices_[fill[static_cast<std::size_t>(b)]++] = a;
    }
    for (std::size_t i = 0; i < count; ++i)
        std::sort(indices_.begin() + static_cast<std::ptrdiff_t>(offsets_[i]),
                  indices_.begin() + static_cast<std::ptrdiff_t>(offsets_[i + 1]));
}

std::span<const std::int64_t> QVXClipNeighbours::of(std::int64_t index) const {
    if (index < 0 || static_cast<std::uint64_t>(index) + 1 >= offsets_.size())
        return {};
    const auto i = static_cast<std::size_t>(index);
    return std::span<const std::int64_t>(indices_).subspan(offsets_[i],
                                                           offsets_[i + 1] - offsets_[i]);
}

}  // namespace mavrelund::QVXTrackClips
