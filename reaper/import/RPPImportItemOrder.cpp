#include "reaper/import/RPPImportItemOrder.hpp"

#include "core/model/QVXAudioFormats.hpp"
#include "core/model/QVXSurroundPan.hpp"
#include "platform/text/TextCase.hpp"
#include "reaper/read/RPPProject.hpp"

#include <algorithm>
#include <numeric>

namespace mavrelund::RPPToQVXAdapter {

bool itemOrder(std::size_t x, std::size_t y, const std::vector<RPPItem>& items) {
    const RPPItem& a = items[x];
    const RPPItem& b = items[y];
    if (a.position != b.position)
        return a.position < b.position;
    const double endA = a.position + a.length;
    const double endB = b.position + b.length;
    if (endA != endB)
        return endA > endB;
    return x < y;
}

std::vector<std::size_t> sortedItemOrder(std::size_t a, std::size_t b,
                                         const std::vector<RPPItem>& items) {
    std::vector<std::size_t> order(b > a ? b - a : 0);
    std::iota(order.begin(), order.end(), a);
    // Positions that are not numbers would break a strict weak order; the read guards keep
    // them out, and a stable sort by the same rule cannot misbehave either way.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return itemOrder(x, y, items); });
    return order;
}

bool hasSlotPannerWiderThan(const std::vector<QVXSurroundPan>& pans, std::int64_t n) {
    return std::any_of(pans.begin(), pans.end(), [n](const QVXSurroundPan& pan) {
        if (!pan.sourceFXSlot)
            return false;
        const std::int64_t channels =
            pan.outputFormat ? QVXAudioFormats::channelCount(*pan.outputFormat).value_or(0) : 0;
        return channels > n;
    });
}

void removeRetainedItems(std::vector<RPPProjectBayItem>& items, const std::string& key) {
    const auto kept = std::stable_partition(
        items.begin(), items.end(),
        [&](const RPPProjectBayItem& item) { return Text::uppercased(item.id) != key; });
    items.erase(kept, items.end());
}

std::optional<std::size_t> firstRetainedItemIndex(const std::vector<RPPProjectBayItem>& items,
                                                  const std::string& key) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (Text::uppercased(items[i].id) == key)
            return i;
    }
    return std::nullopt;
}

}  // namespace mavrelund::RPPToQVXAdapter
