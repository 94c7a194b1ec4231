#include "core/model/DAWFormat.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace mavrelund {
namespace {

TEST(DAWFormat, RawTexts) {
    struct Case {
        DAWFormat format;
        const char* raw;
    };
    const std::vector<Case> cases = {
        {DAWFormat::ptx, "ptx"},
        {DAWFormat::rpp, "rpp"},
        {DAWFormat::cpr, "cpr"},
        {DAWFormat::npr, "npr"},
    };
    EXPECT_EQ(allCases<DAWFormat>(), (std::vector<DAWFormat>{DAWFormat::ptx, DAWFormat::rpp,
                                                             DAWFormat::cpr, DAWFormat::npr}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(toRaw(c.format), c.raw);
        EXPECT_EQ(fromRaw<DAWFormat>(c.raw), c.format);
    }
    for (const char* unknown : {"PTX", ".ptx", "ptxt", "", "dawproject"}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(fromRaw<DAWFormat>(unknown), std::nullopt);
    }
}

}  // namespace
}  // namespace mavrelund
