#pragma once

// Integer arithmetic that reports overflow instead of wrapping or leaving it undefined. Each
// operation computes the exact result of `a` op `b`, as if in unlimited precision, and gives
// it when it fits the result type, none when it does not.
//
// The result type is the common type of the operands unless it is named first, as in
// checkedAdd<std::uint64_t>(text.size(), 1). Operands of different signedness must name it,
// so that no call turns a negative operand into a large unsigned one by accident.

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

namespace mavrelund {

namespace checked_arithmetic_detail {

template <class T>
concept Integer = std::integral<T> && !std::same_as<std::remove_cv_t<T>, bool>;

template <class Result, class A, class B>
struct ResultOf {
    static_assert(Integer<Result>, "the result of checked arithmetic is an integer type");
    using type = Result;
};

template <class A, class B>
struct ResultOf<void, A, B> {
    static_assert(std::is_signed_v<A> == std::is_signed_v<B>,
                  "operands of different signedness: name the result type");
    using type = std::common_type_t<A, B>;
};

template <class Result, class A, class B>
using ResultType = typename ResultOf<Result, A, B>::type;

// `overflows(a, b, &result)` stores the result, wrapped when it does not fit, and tells whether
// it did not.
template <class Result, class A, class B, class Overflows>
constexpr std::optional<ResultType<Result, A, B>> exact(A a, B b, Overflows overflows) noexcept {
    ResultType<Result, A, B> result{};
    if (overflows(a, b, &result))
        return std::nullopt;
    return result;
}

}  // namespace checked_arithmetic_detail

// a + b.
template <class Result = void, checked_arithmetic_detail::Integer A,
          checked_arithmetic_detail::Integer B>
constexpr std::optional<checked_arithmetic_detail::ResultType<Result, A, B>> checkedAdd(
    A a, B b) noexcept {
    return checked_arithmetic_detail::exact<Result>(
        a, b, [](A x, B y, auto* out) { return __builtin_add_overflow(x, y, out); });
}

// a - b.
template <class Result = void, checked_arithmetic_detail::Integer A,
          checked_arithmetic_detail::Integer B>
constexpr std::optional<checked_arithmetic_detail::ResultType<Result, A, B>> checkedSub(
    A a, B b) noexcept {
    return checked_arithmetic_detail::exact<Result>(
        a, b, [](A x, B y, auto* out) { return __builtin_sub_overflow(x, y, out); });
}

// a * b.
template <class Result = void, checked_arithmetic_detail::Integer A,
          checked_arithmetic_detail::Integer B>
constexpr std::optional<checked_arithmetic_detail::ResultType<Result, A, B>> checkedMul(
    A a, B b) noexcept {
    return checked_arithmetic_detail::exact<Result>(
        a, b, [](A x, B y, auto* out) { return __builtin_mul_overflow(x, y, out); });
}

// a + b, stopping at the end of the signed 64-bit range that the sum runs past.
constexpr std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) noexcept {
    if (const std::optional<std::int64_t> sum = checkedAdd(a, b))
        return *sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
}

}  // namespace mavrelund
