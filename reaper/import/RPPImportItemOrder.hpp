#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

struct QVXSurroundPan;
struct RPPItem;
struct RPPProjectBayItem;

// Small rules of the REAPER import: the order in which a track's items are visited, the
// width of a slot-sourced surround panner, and the removal of retained Project Bay items.
namespace RPPToQVXAdapter {

// Whether the item at index `x` is visited before the one at `y`: earlier position first, at
// equal positions the later end, at equal ends the lower index. A total order.
bool itemOrder(std::size_t x, std::size_t y, const std::vector<RPPItem>& items);

// Whether `a` lies before `b`: positions in their order, one that is not a number after all
// others.
bool positionBefore(const RPPItem& a, const RPPItem& b);

// The indices a ... b-1 in visiting order.
std::vector<std::size_t> sortedItemOrder(std::size_t a, std::size_t b,
                                         const std::vector<RPPItem>& items);

// Whether a surround pan that comes from an FX slot has an output format of more than `n`
// channels; a missing or unknown format counts as 0 channels.
bool hasSlotPannerWiderThan(const std::vector<QVXSurroundPan>& pans, std::int64_t n);

// Removes every retained item whose id, upper-cased, equals `key`; the others keep their
// order.
void removeRetainedItems(std::vector<RPPProjectBayItem>& items, const std::string& key);
// The index of the first such item.
std::optional<std::size_t> firstRetainedItemIndex(const std::vector<RPPProjectBayItem>& items,
                                                  const std::string& key);

}  // namespace RPPToQVXAdapter

}  // namespace mavrelund
