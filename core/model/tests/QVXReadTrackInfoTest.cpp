#include "core/model/QVXError.hpp"
#include "core/model/QVXReadTrackInfo.hpp"
#include "platform/json/JSONReader.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

QVXReadTrackInfo read(const std::string& json) {
    return QVXReadTrackInfo::fromJSON(JSONReader::parse(json));
}

TEST(QVXReadTrackInfo, ReadsTheObjectForm) {
    struct Case {
        const char* json;
        QVXReadTrackInfo expected;
    };
    const std::vector<Case> cases = {
        {"{}", {}},
        {R"({"type":null,"format":null,"isTickBased":null,"timebaseMode":null})", {}},
        {R"({"type":"Audio","format":"5.1","isTickBased":true,"timebaseMode":"beatsPositionOnly","x":1})",
         {"Audio", "5.1", true, QVXTimebaseMode::beatsPositionOnly}},
        {R"({"isTickBased":false,"timebaseMode":"inherit"})",
         {std::nullopt, std::nullopt, false, QVXTimebaseMode::inherit}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(read(c.json), c.expected);
    }
}

TEST(QVXReadTrackInfo, RefusesMistypedMembersNamingTheKey) {
    struct Case {
        const char* json;
        const char* path;
    };
    const std::vector<Case> cases = {
        {R"({"timebaseMode":"BeatsPositionOnly"})", "$.timebaseMode"},
        {R"({"timebaseMode":"beats"})", "$.timebaseMode"},
        {R"({"timebaseMode":1})", "$.timebaseMode"},
        {R"({"isTickBased":"true"})", "$.isTickBased"},
        {R"({"type":1})", "$.type"},
        {R"({"format":["stereo"]})", "$.format"},
        {R"("track")", "$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            read(c.json);
            ADD_FAILURE() << "no error";
        } catch (const QVXError& error) {
            EXPECT_EQ(error.path(), c.path);
        }
    }
}

}  // namespace
}  // namespace mavrelund
