#include "reaper/import/RPPImportItemOrder.hpp"

#include "core/model/QVXAudioFormats.hpp"
#include "core/model/QVXSurroundPan.hpp"
#include "platform/text/TextCase.hpp"
#include "reaper/read/RPPProject.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace mavrelund::RPPToQVXAdapter {

namespace {

// Numbers in their order, every not-a-number after them and equal to the others: a total
// order, so that a MIDI item whose position was never checked cannot break the sort.
int compareTotally(double a, double b) {
    const bool nanA = std::isnan(a);
    const bool nanB = std::isnan(b);
    if (nanA || nanB)
        return nanA == nanB ? 0 : (nanA ? 1 : -1);
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

bool itemOrder(std::size_t x, std::size_t y, const std::vector<RPPItem>& items) {
    const RPPItem& a = items[x];
    const RPPItem& b = items[y];
    if (const int byPosition = compareTotally(a.position, b.position))
        return byPosition < 0;
    if (const int byEnd = compareTotally(a.position + a.length, b.position + b.length))
        return byEnd > 0;
    return x < y;
}

bool positionBefore(const RPPItem& a, const RPPItem& b) {
    return compareTotally(a.position, b.position) < 0;
}

std::vector<std::size_t> sortedItemOrder(std::size_t a, std::size_t b,
                                         const std::vector<RPPItem>& items) {
    std::vector<std::size_t> order(b > a ? b - a : 0);
    std::iota(order.begin(), order.end(), a);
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
