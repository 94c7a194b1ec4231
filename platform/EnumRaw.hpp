#pragma once

// The one table per enumeration between its cases and their raw texts.
//
//     enum class QVXCrossfadeSide { outgoing, incoming };
//     MAVRELUND_ENUM_RAW(QVXCrossfadeSide, {QVXCrossfadeSide::outgoing, "outgoing"},
//                                          {QVXCrossfadeSide::incoming, "incoming"})
//
//     toRaw(QVXCrossfadeSide::incoming)            -> "incoming"
//     fromRaw<QVXCrossfadeSide>("outgoing")        -> QVXCrossfadeSide::outgoing
//     allCases<QVXCrossfadeSide>()                 -> the cases in table order
//
// The macro stands in the namespace of the enumeration; the table order is the case order.

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace mavrelund {

template <class E>
struct EnumRawEntry {
    E value;
    std::string_view raw;
};

namespace detail {
template <class E>
concept HasRawTable = requires {
    mavrelundRawTable(static_cast<const E*>(nullptr));
};
}  // namespace detail

template <class E>
requires detail::HasRawTable<E> std::span<const EnumRawEntry<E>> rawTableOf() {
    return mavrelundRawTable(static_cast<const E*>(nullptr));
}

// The raw text of a case; every case of a table-backed enumeration has one.
template <class E>
requires detail::HasRawTable<E> std::string_view toRaw(E value) {
    for (const auto& entry : rawTableOf<E>()) {
        if (entry.value == value)
            return entry.raw;
    }
    return {};
}

// The case whose raw text is exactly `raw`, or none.
template <class E>
requires detail::HasRawTable<E> std::optional<E> fromRaw(std::string_view raw) {
    for (const auto& entry : rawTableOf<E>()) {
        if (entry.raw == raw)
            return entry.value;
    }
    return std::nullopt;
}

template <class E>
requires detail::HasRawTable<E> std::vector<E> allCases() {
    std::vector<E> cases;
    for (const auto& entry : rawTableOf<E>())
        cases.push_back(entry.value);
    return cases;
}

}  // namespace mavrelund

#define MAVRELUND_ENUM_RAW(Enum, ...)                                                           \
    [[maybe_unused]] inline std::span<const ::mavrelund::EnumRawEntry<Enum>> mavrelundRawTable( \
        const Enum*) {                                                                          \
        static constexpr ::mavrelund::EnumRawEntry<Enum> table[] = {__VA_ARGS__};               \
        return table;                                                                           \
    }
