#pragma once

#include "platform/text/TextKey.hpp"

#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace mavrelund {

// Remembers the answer of a costly probe of a media file (a header read, a channel count, a
// content kind) for one conversion, so that a file many clips refer to is probed once. The
// holder chooses the key (a path, a pool identifier); canonically equivalent keys are one key.
// Shared by reference (std::shared_ptr) among the parts of one conversion. Thread-safe; the
// lock is not recursive, so a compute function must not call into the same memo.
template <class Value>
class ConversionMediaProbeMemo final {
  public:
    ConversionMediaProbeMemo() = default;
    ConversionMediaProbeMemo(const ConversionMediaProbeMemo&) = delete;
    ConversionMediaProbeMemo& operator=(const ConversionMediaProbeMemo&) = delete;

    std::optional<Value> cachedValue(std::string_view key) const {
        std::lock_guard guard(lock_);
        const auto found = entries_.find(TextKey(key));
        if (found == entries_.end())
            return std::nullopt;
        return found->second;
    }

    // Replaces any earlier value of the key.
    void store(Value value, std::string_view key) {
        std::lock_guard guard(lock_);
        entries_.insert_or_assign(TextKey(key), std::move(value));
    }

    // The remembered value, or the value of `compute()` after storing it. The lock stays held
    // while computing, so two threads asking for one missing key never compute twice.
    template <class Compute>
    Value value(std::string_view key, Compute&& compute) {
        std::lock_guard guard(lock_);
        const TextKey textKey(key);
        if (const auto found = entries_.find(textKey); found != entries_.end())
            return found->second;
        Value computed = std::forward<Compute>(compute)();
        entries_.insert_or_assign(textKey, computed);
        return computed;
    }

    // Forgets every entry; the storage keeps its capacity.
    void removeAll() {
        std::lock_guard guard(lock_);
        entries_.clear();
    }

  private:
    mutable std::mutex lock_;
    std::unordered_map<TextKey, Value> entries_;
};

}  // namespace mavrelund
