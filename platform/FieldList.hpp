#pragma once

// One declaration of a record's fields, by label and in order, from which every walk over
// the record is derived: identity digests, dumps, codec key lists and checks.
//
//     struct Fade {
//         FadeCurve curve = FadeCurve::linear;
//         int64_t lengthSamples = 0;
//         bool operator==(const Fade&) const = default;
//     };
//     MAVRELUND_FIELDS(Fade, curve, lengthSamples)
//
// The macro must stand in the namespace of the record (it defines functions found by
// argument-dependent lookup). Nested records use their qualified name:
//     MAVRELUND_FIELDS(Outer::Inner, a, b)
// A record with private fields names the list its friend: MAVRELUND_FIELDS_FRIEND(Fade).
//
// The list is a function template whose body depends on its parameter, so a translation unit
// that merely sees a record pays nothing for it: the tuple of field descriptors is built only
// where a walk over that record is instantiated. Whether a record has a list is answered by a
// separate plain declaration, so asking never builds the list either.

#include <concepts>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace mavrelund {

template <class Record, class Member>
struct Field {
    using RecordType = Record;
    using MemberType = Member;
    std::string_view label;
    Member Record::*member;

    constexpr const Member& of(const Record& record) const { return record.*member; }
    constexpr Member& of(Record& record) const { return record.*member; }
};

template <class Record, class Member>
constexpr Field<Record, Member> makeField(std::string_view label, Member Record::*member) {
    return {label, member};
}

namespace detail {
template <class T>
struct FieldListTag {
    using Type = T;
};

template <class T>
concept HasFieldList = requires {
    { mavrelundDeclaresFields(static_cast<const T*>(nullptr)) } -> std::same_as<std::true_type>;
};
}  // namespace detail

// True for every type that declared its fields with MAVRELUND_FIELDS.
template <class T>
inline constexpr bool hasFieldList = detail::HasFieldList<std::remove_cvref_t<T>>;

// Calls `use` once with every `Field` descriptor of T, in declaration order, as its
// arguments, and returns what it returns. The other walks are built on it.
template <class T, class Use>
requires detail::HasFieldList<T>
constexpr decltype(auto) withFieldsOf(Use&& use) {
    return mavrelundWithFields(static_cast<const T*>(nullptr), detail::FieldListTag<T>{}, use);
}

// The tuple of `Field`s of a record, in declaration order.
template <class T>
requires detail::HasFieldList<T>
constexpr auto fieldsOf() {
    return withFieldsOf<T>([](const auto&... fields) { return std::make_tuple(fields...); });
}

template <class T>
requires detail::HasFieldList<T>
inline constexpr std::size_t fieldCountOf =
    withFieldsOf<T>([](const auto&... fields) { return sizeof...(fields); });

// Calls visit(label, value) for every field of `record`, in order.
template <class Record, class Visit>
requires detail::HasFieldList<std::remove_const_t<Record>>
constexpr void forEachField(Record& record, Visit&& visit) {
    withFieldsOf<std::remove_const_t<Record>>(
        [&](const auto&... fields) { (visit(fields.label, fields.of(record)), ...); });
}

// Calls visit(field) for every `Field` descriptor of T, in order, without an instance.
template <class T, class Visit>
requires detail::HasFieldList<T>
constexpr void forEachFieldDescriptor(Visit&& visit) {
    withFieldsOf<T>([&](const auto&... fields) { (visit(fields), ...); });
}

}  // namespace mavrelund

// Preprocessor iteration over up to 256 arguments (C++20 __VA_OPT__).
#define MAVRELUND_PP_PARENS ()
#define MAVRELUND_PP_EXPAND(...) \
    MAVRELUND_PP_EXPAND4(        \
        MAVRELUND_PP_EXPAND4(MAVRELUND_PP_EXPAND4(MAVRELUND_PP_EXPAND4(__VA_ARGS__))))
#define MAVRELUND_PP_EXPAND4(...) \
    MAVRELUND_PP_EXPAND3(         \
        MAVRELUND_PP_EXPAND3(MAVRELUND_PP_EXPAND3(MAVRELUND_PP_EXPAND3(__VA_ARGS__))))
#define MAVRELUND_PP_EXPAND3(...) \
    MAVRELUND_PP_EXPAND2(         \
        MAVRELUND_PP_EXPAND2(MAVRELUND_PP_EXPAND2(MAVRELUND_PP_EXPAND2(__VA_ARGS__))))
#define MAVRELUND_PP_EXPAND2(...) \
    MAVRELUND_PP_EXPAND1(         \
        MAVRELUND_PP_EXPAND1(MAVRELUND_PP_EXPAND1(MAVRELUND_PP_EXPAND1(__VA_ARGS__))))
#define MAVRELUND_PP_EXPAND1(...) __VA_ARGS__

#define MAVRELUND_PP_FOR_EACH(macro, ...) \
    __VA_OPT__(MAVRELUND_PP_EXPAND(MAVRELUND_PP_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define MAVRELUND_PP_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(, MAVRELUND_PP_FOR_EACH_AGAIN MAVRELUND_PP_PARENS(macro, __VA_ARGS__))
#define MAVRELUND_PP_FOR_EACH_AGAIN() MAVRELUND_PP_FOR_EACH_STEP

#define MAVRELUND_FIELD_ENTRY(name) ::mavrelund::makeField(#name, &MavrelundRecord::name)

// One function template per record hands all of its field descriptors to a callable at once;
// the tag makes the body depend on a template parameter, so that it is compiled only where a
// walk over the record is instantiated, and nothing but the descriptors is built.
#define MAVRELUND_FIELDS(Record, ...)                                                          \
    [[maybe_unused]] constexpr std::true_type mavrelundDeclaresFields(const Record*) {         \
        return {};                                                                             \
    }                                                                                          \
    template <class MavrelundTag, class MavrelundUse>                                          \
    [[maybe_unused]] constexpr decltype(auto) mavrelundWithFields(const Record*, MavrelundTag, \
                                                                  MavrelundUse& use) {         \
        using MavrelundRecord = typename MavrelundTag::Type;                                   \
        return use(MAVRELUND_PP_FOR_EACH(MAVRELUND_FIELD_ENTRY, __VA_ARGS__));                 \
    }

#define MAVRELUND_FIELDS_FRIEND(Record)                                              \
    template <class MavrelundTag, class MavrelundUse>                                \
    friend constexpr decltype(auto) mavrelundWithFields(const Record*, MavrelundTag, \
                                                        MavrelundUse&)
