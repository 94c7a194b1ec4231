#include "platform/EnumRaw.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

enum class Extension { ptx, rpp, cpr };
MAVRELUND_ENUM_RAW(Extension, {Extension::ptx, "ptx"}, {Extension::rpp, "rpp"},
                   {Extension::cpr, "cpr"})

enum class Defect { v1, v10 };
MAVRELUND_ENUM_RAW(Defect, {Defect::v1, "V1"}, {Defect::v10, "V10"})

TEST(EnumRaw, RoundTripsEveryCase) {
    for (const Extension value : allCases<Extension>()) {
        EXPECT_EQ(fromRaw<Extension>(toRaw(value)), value);
    }
    EXPECT_EQ(allCases<Extension>().size(), 3u);
}

TEST(EnumRaw, RawTextsAreExactAndCaseSensitive) {
    EXPECT_EQ(toRaw(Defect::v10), "V10");
    EXPECT_EQ(fromRaw<Defect>("V1"), Defect::v1);
    EXPECT_EQ(fromRaw<Defect>("v1"), std::nullopt);
    EXPECT_EQ(fromRaw<Defect>("V1 "), std::nullopt);
    EXPECT_EQ(fromRaw<Extension>(""), std::nullopt);
}

}  // namespace
}  // namespace mavrelund
