#include "core/relink/MediaRelinkPayload.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unordered_set>

#include "platform/json/JSONReader.hpp"

namespace mavrelund {
namespace {

Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}
std::string text(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

PTXMissingFile missing(std::int64_t id, std::string identity, std::string name = "take.wav") {
    PTXMissingFile file;
    file.id = id;
    file.sourceIdentity = QVXMediaIdentity{std::move(identity)};
    file.name = std::move(name);
    file.format = ".wav";
    return file;
}

std::optional<std::string> identityDiagnostic(const std::function<void()>& work) {
    try {
        work();
    } catch (const QVXMediaIdentityError& error) {
        EXPECT_EQ(error.target(), "relink payload");
        EXPECT_EQ(error.diagnostics().size(), 1u);
        EXPECT_EQ(std::string(error.what()),
                  "Media source identity is ambiguous for relink payload; no output was "
                  "written.\n" +
                      error.diagnostics().front());
        return error.diagnostics().front();
    }
    return std::nullopt;
}

TEST(MediaRelinkPayload, EncodesChoicesInAscendingIDWithSortedKeys) {
    const std::vector<PTXMissingFile> files = {missing(7, "pool-7"), missing(3, "pool-3"),
                                               missing(9, "pool-9")};
    const MediaRelinkPayload::Choices choices = {{7, "/Volumes/B/seven.wav"},
                                                 {3, "/Volumes/A/th\"ree.wav"}};
    EXPECT_EQ(text(MediaRelinkPayload::encode(choices, files)),
              R"({"files":[{"path":"/Volumes/A/th\"ree.wav","sourcePoolID":"pool-3"},)"
              R"({"path":"/Volumes/B/seven.wav","sourcePoolID":"pool-7"}],"version":1})");
    EXPECT_EQ(text(MediaRelinkPayload::encode({}, {})), R"({"files":[],"version":1})");
    EXPECT_TRUE(MediaRelinkPayload::decode(MediaRelinkPayload::encode({}, files)).empty());
}

TEST(MediaRelinkPayload, EncodeRefusesUnclearSelections) {
    struct Case {
        const char* name;
        std::vector<PTXMissingFile> files;
        MediaRelinkPayload::Choices choices;
    } cases[] = {
        {"id no file carries", {missing(1, "a")}, {{2, "/x.wav"}}},
        {"id two files carry", {missing(1, "a"), missing(1, "b")}, {{1, "/x.wav"}}},
        {"two ids, one identity",
         {missing(1, "a"), missing(2, "a")},
         {{1, "/x.wav"}, {2, "/y.wav"}}},
        {"two ids, canonically equal identities",
         {missing(1, "caf\xC3\xA9"), missing(2, "cafe\xCC\x81")},
         {{1, "/x.wav"}, {2, "/y.wav"}}},
        {"empty identity", {missing(1, "")}, {{1, "/x.wav"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(identityDiagnostic([&] { MediaRelinkPayload::encode(c.choices, c.files); }),
                  "missing, repeated or ambiguous selected source identity");
    }
    // Files nobody chose may share ids and identities.
    EXPECT_NO_THROW(MediaRelinkPayload::encode(
        {{3, "/z.wav"}}, {missing(1, "a"), missing(1, "a"), missing(2, "a"), missing(3, "c")}));
}

TEST(MediaRelinkPayload, DecodesWhatEncodeWrote) {
    const std::vector<PTXMissingFile> files = {missing(1, "pool:1"), missing(2, "pool:2")};
    const auto decoded = MediaRelinkPayload::decode(
        MediaRelinkPayload::encode({{1, "/a/one.wav"}, {2, "/b/t\xC3\xBC.wav"}}, files));
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded.at(QVXMediaIdentity{"pool:1"}), std::filesystem::path("/a/one.wav"));
    EXPECT_EQ(decoded.at(QVXMediaIdentity{"pool:2"}), std::filesystem::path("/b/t\xC3\xBC.wav"));
}

TEST(MediaRelinkPayload, DecodeAcceptsAnyLayoutOfTheSameDocument) {
    const char* payloads[] = {
        R"({"files":[{"path":"/a.wav","sourcePoolID":"p"}],"version":1})",
        R"({"version":1,"files":[{"sourcePoolID":"p","path":"/a.wav"}]})",
        (" {\n \"version\" : 1 ,\t\"files\" : [ { \"path\" : \"\\/a.wav\" , \"sourcePoolID\" : "
         "\"p\" } ] }\n"),
        R"({"files":[{"path":"/a.wav","sourcePoolID":"p","size":3}],"version":1,"note":{"x":[]}})",
        R"({"files":[{"path":"/a.wav","sourcePoolID":"p"}],"version":1.0})",
    };
    for (const char* payload : payloads) {
        SCOPED_TRACE(payload);
        const auto decoded = MediaRelinkPayload::decode(bytes(payload));
        ASSERT_EQ(decoded.size(), 1u);
        EXPECT_EQ(decoded.at(QVXMediaIdentity{"p"}), std::filesystem::path("/a.wav"));
    }
}

TEST(MediaRelinkPayload, DecodeTakesRelativePathsAgainstTheCurrentFolder) {
    const auto decoded = MediaRelinkPayload::decode(
        bytes(R"({"files":[{"path":"media/../a.wav","sourcePoolID":"p"}],"version":1})"));
    EXPECT_EQ(decoded.at(QVXMediaIdentity{"p"}),
              std::filesystem::current_path() / "media/../a.wav");
}

TEST(MediaRelinkPayload, DecodeRefusesUnclearEntries) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string payload;
        std::string diagnostic;
    } cases[] = {
        {"version 2, whatever the entries",
         R"({"files":[{"path":"","sourcePoolID":"p"},{"path":"","sourcePoolID":"p"}],"version":2})",
         "unknown relink payload version"},
        {"version 0", R"({"files":[],"version":0})", "unknown relink payload version"},
        {"version -1", R"({"files":[],"version":-1})", "unknown relink payload version"},
        {"repeated identity",
         R"({"files":[{"path":"/a.wav","sourcePoolID":"p"},{"path":"/b.wav","sourcePoolID":"p"}],"version":1})",
         "empty or repeated source identity or replacement path"},
        {"canonically repeated identity",
         "{\"files\":[{\"path\":\"/a.wav\",\"sourcePoolID\":\"caf\xC3\xA9\"},"
         "{\"path\":\"/b.wav\",\"sourcePoolID\":\"cafe\\u0301\"}],\"version\":1}",
         "empty or repeated source identity or replacement path"},
        {"empty identity", R"({"files":[{"path":"/a.wav","sourcePoolID":""}],"version":1})",
         "empty or repeated source identity or replacement path"},
        {"empty path", R"({"files":[{"path":"","sourcePoolID":"p"}],"version":1})",
         "empty or repeated source identity or replacement path"},
        {"path with a NUL",
         R"({"files":[{"path":"/a.wav\u0000.txt","sourcePoolID":"p"}],"version":1})",
         "empty or repeated source identity or replacement path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(identityDiagnostic([&] { MediaRelinkPayload::decode(bytes(c.payload)); }),
                  c.diagnostic);
    }
}

TEST(MediaRelinkPayload, DecodeRefusesMalformedDocuments) {
    using Case = MediaRelinkPayload::DecodeError::Case;
    struct ShapeCase {
        const char* name;
        std::string payload;
        Case errorCase;
        std::string member;
    } shapes[] = {
        {"no files", R"({"version":1})", Case::missingMember, "files"},
        {"no version", R"({"files":[]})", Case::missingMember, "version"},
        {"version as text", R"({"files":[],"version":"1"})", Case::wrongType, "version"},
        {"version not whole", R"({"files":[],"version":1.5})", Case::wrongType, "version"},
        {"version too large", R"({"files":[],"version":18446744073709551616})", Case::wrongType,
         "version"},
        {"files an object", R"({"files":{},"version":1})", Case::wrongType, "files"},
        {"entry not an object", R"({"files":[{"path":"/a","sourcePoolID":"p"},3],"version":1})",
         Case::wrongType, "files[1]"},
        {"entry without path", R"({"files":[{"sourcePoolID":"p"}],"version":1})",
         Case::missingMember, "files[0].path"},
        {"identity as number", R"({"files":[{"path":"/a","sourcePoolID":5}],"version":1})",
         Case::wrongType, "files[0].sourcePoolID"},
        {"null path", R"({"files":[{"path":null,"sourcePoolID":"p"}],"version":1})",
         Case::wrongType, "files[0].path"},
        {"top-level array", R"([{"files":[],"version":1}])", Case::wrongType, ""},
    };
    for (const auto& c : shapes) {
        SCOPED_TRACE(c.name);
        try {
            MediaRelinkPayload::decode(bytes(c.payload));
            ADD_FAILURE() << "no failure";
        } catch (const MediaRelinkPayload::DecodeError& error) {
            EXPECT_EQ(error.errorCase(), c.errorCase);
            EXPECT_EQ(error.member(), c.member);
            EXPECT_NE(std::string(error.what()).find(c.member), std::string::npos);
        }
    }

    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    const std::string syntax[] = {
        "",
        "{",
        R"({"files":[],"version":1)",
        R"({"files":[],"version":1}})",
        R"({"files":[],"version":1} x)",
        "{\"files\":[{\"path\":\"/\xFF.wav\",\"sourcePoolID\":\"p\"}],\"version\":1}",
        R"({'files':[],'version':1})",
        deep,
    };
    for (const auto& payload : syntax) {
        SCOPED_TRACE(payload.substr(0, 40));
        EXPECT_THROW(MediaRelinkPayload::decode(bytes(payload)), JSONReadError);
    }
}

TEST(PTXMissingFile, EqualityAndHashCoverEveryField) {
    const PTXMissingFile base = [] {
        PTXMissingFile file = missing(4, "pool-4", "Dialog 1.wav");
        file.instanceID = "ABC";
        file.sizeHint = 100;
        file.durationSamplesHint = 48'000;
        return file;
    }();
    std::vector<std::pair<const char*, PTXMissingFile>> changed;
    const auto change = [&](const char* name, auto edit) {
        PTXMissingFile copy = base;
        edit(copy);
        changed.emplace_back(name, copy);
    };
    change("id", [](auto& f) { f.id = 5; });
    change("sourceIdentity", [](auto& f) { f.sourceIdentity.rawValue = "pool-5"; });
    change("name", [](auto& f) { f.name = "Dialog 2.wav"; });
    change("instanceID absent", [](auto& f) { f.instanceID.reset(); });
    change("format", [](auto& f) { f.format = ""; });
    change("kind", [](auto& f) { f.kind = PTXMissingFileKind::video; });
    change("sizeHint", [](auto& f) { f.sizeHint = 101; });
    change("durationSamplesHint absent", [](auto& f) { f.durationSamplesHint.reset(); });

    const std::hash<PTXMissingFile> hash;
    EXPECT_EQ(base, PTXMissingFile(base));
    EXPECT_EQ(hash(base), hash(PTXMissingFile(base)));
    std::unordered_set<PTXMissingFile> set = {base};
    for (const auto& [name, other] : changed) {
        SCOPED_TRACE(name);
        EXPECT_NE(base, other);
        EXPECT_TRUE(set.insert(other).second);
    }
    EXPECT_EQ(set.size(), changed.size() + 1);
}

}  // namespace
}  // namespace mavrelund
