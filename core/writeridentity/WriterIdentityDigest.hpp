#pragma once

// The canonical identity stream of a value: the exact bytes fed into SHA-256 for it when a
// writer seeds its identity mint. Records are walked by their declared field lists
// (MAVRELUND_FIELDS), so a new field takes part without a second list to keep; the fields a
// record type leaves out are data beside it (WriterIdentityExclusions), and writer spec
// records name theirs through the two static sets of `WriterIdentityOptionalFields`.
//
// The walk keeps an explicit stack, so deeply nested values (sessions with thousands of clips)
// stay off the call stack. Sets and dictionaries digest each element on its own and combine
// the sorted digests, so their iteration order never matters.

#include "platform/Bytes.hpp"
#include "platform/EnumRaw.hpp"
#include "platform/FieldList.hpp"
#include "platform/Indirect.hpp"
#include "platform/Uuid.hpp"
#include "platform/crypto/Sha256.hpp"
#include "platform/text/TextKey.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace mavrelund {

// A set of field labels; looked up with string views.
using WriterIdentityLabelSet = std::set<std::string, std::less<>>;

// The interface a writer spec record adopts to leave fields out of identity digests: the
// optional fields left out while they hold no value, and the fields always left out. Both are
// type-level sets.
template <class T>
concept WriterIdentityOptionalFields = requires {
    { T::writerIdentityOptionalFields() } -> std::convertible_to<const WriterIdentityLabelSet&>;
    { T::writerIdentityExcludedFields() } -> std::convertible_to<const WriterIdentityLabelSet&>;
};

// When a conditionally excluded field is left out.
enum class WriterIdentityCondition {
    // The optional holds no value.
    absent,
    // The collection has no element.
    empty,
    // The flag is false.
    isFalse,
    // The optional holds no value or equals the clip model's default REAPER play-rate fields.
    absentOrDefaultRPPPlayRate,
};

struct WriterIdentityConditionalField {
    std::string_view label;
    WriterIdentityCondition condition;
};

// Per record type: `always`, an array of labels always left out, and `conditional`, an array
// of WriterIdentityConditionalField. A type without a specialization leaves nothing out.
template <class T>
struct WriterIdentityExclusions {};

// Per type: `needed(value)` and `normalized(value)`, when a type must be visited in a
// normal form (a track whose static pan stands beside its lane digests without it).
template <class T>
struct WriterIdentityNormalization {};

// Per type that is neither a scalar nor a record with a field list:
// `static void children(const T&, WriterIdentityChildren&)` (a composite: an enumeration case
// with a payload names one child after the case) and/or
// `static std::string description(const T&)` (the leaf text when there are no children).
template <class T>
struct WriterIdentityReflection {};

namespace writer_identity_detail {

class Walk;
class DigestFrame;
using VisitFunction = void (*)(const void* object, Walk& walk,
                               const WriterIdentityLabelSet* omitWhenEmpty, DigestFrame* frame);

// What the child filter needs to know of a value without visiting it.
enum class Shape { other, absentOptional, emptyArray };

struct ValueRef {
    const void* object = nullptr;
    VisitFunction visit = nullptr;
    Shape shape = Shape::other;
};

struct Child {
    std::optional<std::string_view> label;
    ValueRef value;
};

// One SHA-256 state; the root frame writes into the caller's state.
class DigestFrame {
  public:
    DigestFrame() : target_(&own_) {}
    explicit DigestFrame(Sha256& target) : target_(&target) {}
    DigestFrame(const DigestFrame&) = delete;
    DigestFrame& operator=(const DigestFrame&) = delete;

    void write(std::string_view text) { target_->update(text); }
    void write(std::span<const std::uint8_t> bytes) { target_->update(bytes); }
    Sha256Digest finish() { return target_->finish(); }

  private:
    Sha256 own_;
    Sha256* target_;
};

struct DigestTask {
    enum class Kind { value, label, unordered };
    Kind kind = Kind::value;
    ValueRef value;
    const WriterIdentityLabelSet* omitWhenEmpty = nullptr;
    std::string_view label;
    std::vector<std::shared_ptr<DigestFrame>> elements;
    DigestFrame* frame = nullptr;
};

template <class T>
ValueRef refTo(const T& value);

class Walk {
  public:
    // Keeps a value made during the walk (a normalised copy, a payload record) alive until
    // the walk ends.
    template <class T>
    const T& keep(T value) {
        auto holder = std::make_shared<const T>(std::move(value));
        const T& result = *holder;
        kept_.push_back(std::move(holder));
        return result;
    }
    std::string_view keepText(std::string text) { return keep(std::move(text)); }

    void pushValue(ValueRef value, DigestFrame* frame,
                   const WriterIdentityLabelSet* omitWhenEmpty = nullptr) {
        DigestTask task;
        task.kind = DigestTask::Kind::value;
        task.value = value;
        task.frame = frame;
        task.omitWhenEmpty = omitWhenEmpty;
        stack_.push_back(std::move(task));
    }
    void pushLabel(std::string_view label, DigestFrame* frame) {
        DigestTask task;
        task.kind = DigestTask::Kind::label;
        task.label = label;
        task.frame = frame;
        stack_.push_back(std::move(task));
    }
    void pushUnordered(std::vector<std::shared_ptr<DigestFrame>> elements, DigestFrame* frame) {
        DigestTask task;
        task.kind = DigestTask::Kind::unordered;
        task.elements = std::move(elements);
        task.frame = frame;
        stack_.push_back(std::move(task));
    }

    // Writes the count and pushes the children so that they are processed in order.
    void pushComposite(const std::vector<Child>& kept, DigestFrame* frame);
    // Digests every element in a frame of its own and combines the sorted digests.
    void pushElements(const std::vector<ValueRef>& elements, DigestFrame* frame);

    void run();

  private:
    std::vector<DigestTask> stack_;
    std::vector<std::shared_ptr<const void>> kept_;
};

}  // namespace writer_identity_detail

// A child list under construction, handed to WriterIdentityReflection::children.
class WriterIdentityChildren {
  public:
    explicit WriterIdentityChildren(writer_identity_detail::Walk& walk) : walk_(walk) {}

    // A child that refers to a value living at least as long as the walk's root value.
    template <class V>
    void add(std::string_view label, const V& value) {
        children_.push_back({label, writer_identity_detail::refTo(value)});
    }
    // A child made on the fly (a payload record), kept alive by the walk.
    template <class V>
    void addMade(std::string_view label, V value) {
        const V& kept = walk_.keep(std::move(value));
        children_.push_back({label, writer_identity_detail::refTo(kept)});
    }

    const std::vector<writer_identity_detail::Child>& children() const { return children_; }

  private:
    writer_identity_detail::Walk& walk_;
    std::vector<writer_identity_detail::Child> children_;
};

namespace writer_identity_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

template <class T>
struct IsIndirect : std::false_type {};
template <class T>
struct IsIndirect<Indirect<T>> : std::true_type {};

template <class T>
struct IsSet : std::false_type {};
template <class K, class C, class A>
struct IsSet<std::set<K, C, A>> : std::true_type {};
template <class K, class H, class E, class A>
struct IsSet<std::unordered_set<K, H, E, A>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <class T>
struct IsTuple : std::false_type {};
template <class... T>
struct IsTuple<std::tuple<T...>> : std::true_type {};
template <class A, class B>
struct IsTuple<std::pair<A, B>> : std::true_type {};

template <class T>
concept HasDescription = requires(const T& value) {
    { WriterIdentityReflection<T>::description(value) } -> std::convertible_to<std::string>;
};
template <class T>
concept HasChildren = requires(const T& value, WriterIdentityChildren& children) {
    WriterIdentityReflection<T>::children(value, children);
};
template <class T>
concept HasExclusions = requires {
    WriterIdentityExclusions<T>::always;
    WriterIdentityExclusions<T>::conditional;
};
template <class T>
concept HasNormalization = requires(const T& value) {
    { WriterIdentityNormalization<T>::needed(value) } -> std::convertible_to<bool>;
    { WriterIdentityNormalization<T>::normalized(value) } -> std::convertible_to<T>;
};

template <class T>
inline constexpr bool isIntegerScalar =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>;

// The shortest text that reads back to the same double, with at least one digit after the
// point when it has neither point nor exponent; infinities and NaN are "inf", "-inf", "nan".
template <class F>
std::string floatText(F value) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), error == std::errc() ? end : buffer.data());
    if (text.find_first_not_of("-0123456789") == std::string::npos)
        text += ".0";
    return text;
}

void writeScalar(DigestFrame& frame, std::string_view text);
void writeLeaf(DigestFrame& frame, std::string_view description);
void writeBytes(DigestFrame& frame, std::span<const std::uint8_t> bytes);

template <class M>
bool testCondition(WriterIdentityCondition condition, const M& value) {
    switch (condition) {
        case WriterIdentityCondition::absent:
            if constexpr (IsOptional<M>::value)
                return !value.has_value();
            return false;
        case WriterIdentityCondition::empty:
            if constexpr (requires { value.empty(); })
                return value.empty();
            return false;
        case WriterIdentityCondition::isFalse:
            if constexpr (std::is_same_v<M, bool>)
                return !value;
            return false;
        case WriterIdentityCondition::absentOrDefaultRPPPlayRate:
            if constexpr (std::is_same_v<M, std::optional<std::vector<double>>>) {
                static const std::array<double, 3> defaults = {-1.0, 0.0, 0.0025};
                return !value ||
                       std::equal(value->begin(), value->end(), defaults.begin(), defaults.end());
            }
            return false;
    }
    return false;
}

}  // namespace writer_identity_detail

// The labels of `value`'s type left out of its digest: the type's always-excluded fields and
// the conditional ones whose condition holds for `value`. Empty for types without a table.
template <class T>
WriterIdentityLabelSet identityExcludedModelFields(const T& value) {
    WriterIdentityLabelSet result;
    if constexpr (writer_identity_detail::HasExclusions<T>) {
        for (std::string_view label : WriterIdentityExclusions<T>::always)
            result.emplace(label);
        if constexpr (hasFieldList<T>) {
            for (const WriterIdentityConditionalField& entry :
                 WriterIdentityExclusions<T>::conditional) {
                forEachField(value, [&](std::string_view label, const auto& member) {
                    if (label == entry.label &&
                        writer_identity_detail::testCondition(entry.condition, member))
                        result.emplace(label);
                });
            }
        }
    }
    return result;
}

// The value visited in place of `value`: only types with a normalization change.
template <class T>
T identityNormalized(const T& value) {
    if constexpr (writer_identity_detail::HasNormalization<T>) {
        if (WriterIdentityNormalization<T>::needed(value))
            return WriterIdentityNormalization<T>::normalized(value);
    }
    return value;
}

// Whether a child of a composite takes part in its digest. `optionalFields` and
// `excludedFields` are the two sets of a record adopting WriterIdentityOptionalFields,
// or none. `holdsNoValue`: the child is an optional without a value; `isEmptyArray`: the
// child is an array without elements.
bool keepsIdentityChild(std::optional<std::string_view> label, bool holdsNoValue, bool isEmptyArray,
                        const WriterIdentityLabelSet& typeExcluded,
                        const WriterIdentityLabelSet* optionalFields,
                        const WriterIdentityLabelSet* excludedFields,
                        const WriterIdentityLabelSet& omitWhenEmpty);

namespace writer_identity_detail {

template <class T>
void visitValue(const void* object, Walk& walk, const WriterIdentityLabelSet* omitWhenEmpty,
                DigestFrame* frame);

template <class T>
ValueRef refTo(const T& value) {
    Shape shape = Shape::other;
    if constexpr (IsOptional<T>::value) {
        if (!value.has_value())
            shape = Shape::absentOptional;
    } else if constexpr (IsVector<T>::value && !std::is_same_v<T, Bytes>) {
        if (value.empty())
            shape = Shape::emptyArray;
    }
    return ValueRef{&value, &visitValue<T>, shape};
}

// Filters the children and pushes the kept ones for a composite of type T.
template <class T>
void visitComposite(const T& value, const std::vector<Child>& children, Walk& walk,
                    const WriterIdentityLabelSet* omitWhenEmpty, DigestFrame* frame) {
    static const WriterIdentityLabelSet none;
    const WriterIdentityLabelSet typeExcluded = identityExcludedModelFields(value);
    const WriterIdentityLabelSet* optionalFields = nullptr;
    const WriterIdentityLabelSet* excludedFields = nullptr;
    if constexpr (WriterIdentityOptionalFields<T>) {
        optionalFields = &T::writerIdentityOptionalFields();
        excludedFields = &T::writerIdentityExcludedFields();
    }
    std::vector<Child> kept;
    kept.reserve(children.size());
    for (const Child& child : children) {
        if (keepsIdentityChild(child.label, child.value.shape == Shape::absentOptional,
                               child.value.shape == Shape::emptyArray, typeExcluded, optionalFields,
                               excludedFields, omitWhenEmpty ? *omitWhenEmpty : none))
            kept.push_back(child);
    }
    walk.pushComposite(kept, frame);
}

template <class T>
void visitRecord(const T& value, Walk& walk, const WriterIdentityLabelSet* omitWhenEmpty,
                 DigestFrame* frame) {
    std::vector<Child> children;
    children.reserve(fieldCountOf<T>);
    forEachField(value, [&](std::string_view label, const auto& member) {
        children.push_back({label, refTo(member)});
    });
    if (children.empty()) {
        // A record without fields has no children: a leaf.
        writeLeaf(*frame, "()");
        return;
    }
    visitComposite(value, children, walk, omitWhenEmpty, frame);
}

template <class Tuple, std::size_t... I>
void tupleChildren(const Tuple& value, std::vector<Child>& children, std::index_sequence<I...>) {
    static constexpr std::array<std::string_view, 10> labels = {".0", ".1", ".2", ".3", ".4",
                                                                ".5", ".6", ".7", ".8", ".9"};
    static_assert(sizeof...(I) <= labels.size(), "tuples of more than ten elements");
    (children.push_back({labels[I], refTo(std::get<I>(value))}), ...);
}

template <class T>
void visitValue(const void* object, Walk& walk, const WriterIdentityLabelSet* omitWhenEmpty,
                DigestFrame* frame) {
    const T& value = *static_cast<const T*>(object);
    if constexpr (std::is_same_v<T, bool>) {
        writeScalar(*frame, value ? "true" : "false");
    } else if constexpr (isIntegerScalar<T>) {
        writeScalar(*frame, std::to_string(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        writeScalar(*frame, floatText(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        writeScalar(*frame, value);
    } else if constexpr (std::is_same_v<T, TextKey>) {
        writeScalar(*frame, value.text());
    } else if constexpr (std::is_same_v<T, std::filesystem::path>) {
        // Platform value types are leaves with one fixed text: a path's own text, a UUID's
        // canonical upper-case form.
        writeLeaf(*frame, value.string());
    } else if constexpr (std::is_same_v<T, Uuid>) {
        writeLeaf(*frame, value.text());
    } else if constexpr (HasChildren<T>) {
        WriterIdentityChildren children(walk);
        WriterIdentityReflection<T>::children(value, children);
        if (!children.children().empty()) {
            visitComposite(value, children.children(), walk, omitWhenEmpty, frame);
        } else if constexpr (HasDescription<T>) {
            writeLeaf(*frame, WriterIdentityReflection<T>::description(value));
        } else {
            writeLeaf(*frame, "()");
        }
    } else if constexpr (HasDescription<T>) {
        writeLeaf(*frame, WriterIdentityReflection<T>::description(value));
    } else if constexpr (HasNormalization<T>) {
        // Normalisation applies before anything else is decided about the record.
        if (WriterIdentityNormalization<T>::needed(value)) {
            const T& normal = walk.keep(WriterIdentityNormalization<T>::normalized(value));
            visitRecord(normal, walk, omitWhenEmpty, frame);
        } else {
            visitRecord(value, walk, omitWhenEmpty, frame);
        }
    } else if constexpr (std::is_same_v<T, Bytes>) {
        writeBytes(*frame, value);
    } else if constexpr (IsOptional<T>::value) {
        if (!value) {
            frame->write(std::string_view("nil;"));
        } else {
            frame->write(std::string_view("?"));
            walk.pushValue(refTo(*value), frame);
        }
    } else if constexpr (IsIndirect<T>::value) {
        // The heap box is storage only; the walk sees the value inside.
        visitValue<std::remove_cvref_t<decltype(*value)>>(&*value, walk, omitWhenEmpty, frame);
    } else if constexpr (IsSet<T>::value) {
        std::vector<ValueRef> elements;
        elements.reserve(value.size());
        for (const auto& element : value)
            elements.push_back(refTo(element));
        walk.pushElements(elements, frame);
    } else if constexpr (IsMap<T>::value) {
        // Each entry is a two-child tuple labelled "key" and "value".
        using Entry = std::pair<const typename T::key_type*, const typename T::mapped_type*>;
        std::vector<ValueRef> elements;
        elements.reserve(value.size());
        for (const auto& [key, mapped] : value)
            elements.push_back(refTo(walk.keep(Entry{&key, &mapped})));
        walk.pushElements(elements, frame);
    } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
        if (value.empty()) {
            writeLeaf(*frame, "[]");
            return;
        }
        std::vector<Child> children;
        children.reserve(value.size());
        for (const auto& element : value)
            children.push_back({std::nullopt, refTo(element)});
        walk.pushComposite(children, frame);
    } else if constexpr (IsTuple<T>::value) {
        std::vector<Child> children;
        tupleChildren(value, children, std::make_index_sequence<std::tuple_size_v<T>>{});
        visitComposite(value, children, walk, omitWhenEmpty, frame);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(detail::HasRawTable<T>,
                      "an enumeration in a digested value needs MAVRELUND_ENUM_RAW or a "
                      "WriterIdentityReflection description");
        writeLeaf(*frame, toRaw(value));
    } else {
        static_assert(hasFieldList<T>,
                      "a digested type needs MAVRELUND_FIELDS or a WriterIdentityReflection");
        visitRecord(value, walk, omitWhenEmpty, frame);
    }
}

}  // namespace writer_identity_detail

template <class K, class V>
struct WriterIdentityReflection<std::pair<const K*, const V*>> {
    static void children(const std::pair<const K*, const V*>& entry,
                         WriterIdentityChildren& children) {
        children.add("key", *entry.first);
        children.add("value", *entry.second);
    }
};

// Feeds the canonical identity stream of `value` into `state`. `omitWhenEmpty` applies to the
// value's direct children: a child with such a label is left out while it is an optional
// without a value or an array without elements. Reports no errors.
template <class T>
void writerIdentityDigestValue(const T& value, Sha256& state,
                               const WriterIdentityLabelSet& omitWhenEmpty = {}) {
    writer_identity_detail::DigestFrame root(state);
    writer_identity_detail::Walk walk;
    walk.pushValue(writer_identity_detail::refTo(value), &root, &omitWhenEmpty);
    walk.run();
}

}  // namespace mavrelund
