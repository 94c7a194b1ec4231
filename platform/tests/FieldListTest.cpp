#include "platform/FieldList.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

struct Sample {
    std::int64_t position = 0;
    std::string name = "untitled";
    std::optional<double> gain;
    bool operator==(const Sample&) const = default;
};
MAVRELUND_FIELDS(Sample, position, name, gain)

struct Holder {
    struct Inner {
        int value = 7;
    };
};
MAVRELUND_FIELDS(Holder::Inner, value)

struct Undeclared {
    int value = 0;
};

TEST(FieldList, VisitsLabelsInDeclarationOrder) {
    Sample sample{42, "Kick", 0.5};
    std::vector<std::string> labels;
    forEachField(sample, [&](std::string_view label, const auto&) { labels.emplace_back(label); });
    EXPECT_EQ(labels, (std::vector<std::string>{"position", "name", "gain"}));
}

TEST(FieldList, VisitorSeesAndChangesTheValues) {
    Sample sample;
    forEachField(sample, [](std::string_view, auto& value) {
        using T = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::int64_t>)
            value = 9;
        if constexpr (std::is_same_v<T, std::string>)
            value += "!";
    });
    EXPECT_EQ(sample, (Sample{9, "untitled!", std::nullopt}));
}

TEST(FieldList, DescriptorsWithoutAnInstance) {
    static_assert(fieldCountOf<Sample> == 3);
    static_assert(fieldCountOf<Holder::Inner> == 1);
    static_assert(hasFieldList<Sample>);
    static_assert(!hasFieldList<Undeclared>);
    std::vector<std::string> labels;
    forEachFieldDescriptor<Holder::Inner>([&](const auto& field) {
        labels.emplace_back(field.label);
        EXPECT_EQ(field.of(Holder::Inner{}), 7);
    });
    EXPECT_EQ(labels, std::vector<std::string>{"value"});
}

}  // namespace
}  // namespace mavrelund
