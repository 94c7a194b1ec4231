#include "core/model/QVXSession.hpp"
#include "core/model/QVXSessionFormat.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

TEST(QVXSessionFormat, FormatFromTheStoredTexts) {
    struct Case {
        const char* name;
        std::optional<std::string> sourceFormat;
        std::optional<std::string> sourceContainer;
        std::optional<DAWFormat> session;
        std::optional<DAWFormat> exact;
    };
    const auto none = std::nullopt;
    const std::vector<Case> cases = {
        {"exact format", "cpr", none, DAWFormat::cpr, DAWFormat::cpr},
        {"exact format, container ignored", "rpp", "ptx", DAWFormat::rpp, DAWFormat::rpp},
        {"upper-case format", "PTX", none, DAWFormat::ptx, none},
        {"mixed-case format over container", "cPr", "npr", DAWFormat::cpr, none},
        {"format alone", "npr", none, DAWFormat::npr, DAWFormat::npr},
        {"container when the format is absent", none, "Rpp", DAWFormat::rpp, none},
        {"exact container when the format is absent", none, "cpr", DAWFormat::cpr, none},
        {"unknown format hides the container", "drp", "ptx", none, none},
        {"empty format hides the container", "", "ptx", none, none},
        {"application text hides the container", "PT 2023", "ptx", none, none},
        {"longer text", "rppx", none, none, none},
        {"unknown container", none, "aaf", none, none},
        {"neither", none, none, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        session.sourceFormat = c.sourceFormat;
        session.sourceContainer = c.sourceContainer;
        EXPECT_EQ(sessionFormat(session), c.session);
        EXPECT_EQ(exactSourceFormat(session), c.exact);
    }
}

}  // namespace
}  // namespace mavrelund
