#include "core/portablecheck/PortableCoreRuntimeChecks.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>

namespace mavrelund {
namespace {

namespace Checks = PortableCoreRuntimeChecks;
using Case = Checks::RuntimeCheckError::Case;

// A stand-in session and codec with the shape the check expects of the QVX serializer.
struct FakeSession {
    std::int64_t sampleRate = 48000;
    std::optional<std::int64_t> bitDepth = 24;
};

struct FakeCodec {
    bool dropFolder = false;
    bool dropBitDepth = false;
    int driftAfter = -1;  // encodings after this many differ in layout
    mutable int encodings = 0;

    Bytes encode(const FakeSession& session, const std::optional<std::string>& folder) const {
        std::string text = "{\"sampleRate\":" + std::to_string(session.sampleRate);
        if (session.bitDepth)
            text += ",\"bitDepth\":" + std::to_string(*session.bitDepth);
        if (folder)
            text += ",\"audioDir\":\"" + *folder + "\"";
        text += driftAfter >= 0 && encodings >= driftAfter ? " }" : "}";
        ++encodings;
        return Bytes(text.begin(), text.end());
    }
    std::pair<FakeSession, std::optional<std::string>> decode(const Bytes& bytes) const {
        const std::string text(bytes.begin(), bytes.end());
        FakeSession session;
        session.sampleRate = std::stoll(text.substr(text.find(':') + 1));
        session.bitDepth.reset();
        if (const auto at = text.find("\"bitDepth\":"); at != std::string::npos && !dropBitDepth) {
            session.bitDepth = std::stoll(text.substr(at + 11));
        }
        std::optional<std::string> folder;
        if (const auto at = text.find("\"audioDir\":\""); at != std::string::npos && !dropFolder) {
            folder = text.substr(at + 12, text.find('"', at + 12) - at - 12);
        }
        return {session, folder};
    }
};

Checks::Evidence runWith(const FakeSession& fixture, const FakeCodec& codec,
                         const Checks::Normalizer& normalize = {},
                         const Checks::Inflater& inflate = {}) {
    return Checks::runWith(
        fixture,
        [&](const FakeSession& s, const std::optional<std::string>& f) {
            return codec.encode(s, f);
        },
        [&](const Bytes& b) { return codec.decode(b); }, normalize, inflate);
}

std::optional<Case> failureOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const Checks::RuntimeCheckError& error) {
        return error.errorCase();
    }
    return std::nullopt;
}

TEST(PortableCoreRuntimeChecks, PassingRunReportsItsEvidence) {
    const FakeCodec codec;
    const Checks::Evidence evidence = runWith(FakeSession{}, codec);
    const std::string expected =
        R"({"sampleRate":48000,"bitDepth":24,"audioDir":"C:\MavrelundAudio"})";
    EXPECT_EQ(evidence.qvxVersion, 3);
    EXPECT_EQ(evidence.canonicalQVX, Bytes(expected.begin(), expected.end()));
    EXPECT_EQ(evidence.qvxBytes, static_cast<std::int64_t>(expected.size()));
    EXPECT_EQ(evidence.inflatedBytes, 22);
}

TEST(PortableCoreRuntimeChecks, QVXFixedPointFailures) {
    struct TestCase {
        const char* name;
        FakeSession fixture;
        FakeCodec codec;
    } cases[] = {
        {"decoder loses the audio folder", {}, {.dropFolder = true}},
        {"decoder decodes no bit depth", {}, {.dropBitDepth = true}},
        {"second encoding lays out differently", {}, {.driftAfter = 1}},
        {"fixture with another sample rate", {.sampleRate = 44100}, {}},
        {"fixture with another bit depth", {.bitDepth = 16}, {}},
        {"fixture without bit depth", {.bitDepth = std::nullopt}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int normalized = 0;
        const Checks::Normalizer counting = [&](std::string_view path) {
            ++normalized;
            return std::string(path);
        };
        EXPECT_EQ(failureOf([&] { runWith(c.fixture, c.codec, counting); }), Case::qvxRoundTrip);
        EXPECT_EQ(normalized, 0) << "the run stops at the first failing check";
    }
}

TEST(PortableCoreRuntimeChecks, SerializerErrorsPassThroughUnwrapped) {
    struct SerializerError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    EXPECT_THROW(
        Checks::runWith(
            FakeSession{},
            [](const FakeSession&, const std::optional<std::string>&) -> Bytes {
                throw SerializerError("invalid value");
            },
            [](const Bytes&) { return std::pair(FakeSession{}, std::optional<std::string>()); }),
        SerializerError);
}

TEST(PortableCoreRuntimeChecks, PathNormalFormIsChecked) {
    EXPECT_NO_THROW(Checks::checkPortablePathIdentity());
    const auto keepBackslashes = [](std::string_view path) {
        // Right for pair 1 only.
        return path.front() == '/' ? std::string("/Volumes/Audio/FX/take.wav") : std::string(path);
    };
    const auto expectedUpTo = [](std::size_t wrongAt) {
        return [wrongAt](std::string_view path) {
            for (std::size_t i = 0; i < Checks::kPathPairs.size(); ++i) {
                if (Checks::kPathPairs[i].input == path) {
                    return i == wrongAt ? std::string(path) + "/"
                                        : std::string(Checks::kPathPairs[i].expected);
                }
            }
            return std::string();
        };
    };
    struct TestCase {
        const char* name;
        Checks::Normalizer normalize;
        std::optional<Case> expected;
    } cases[] = {
        {"keeps backslashes", keepBackslashes, Case::portablePathIdentity},
        {"wrong at the last pair", expectedUpTo(5), Case::portablePathIdentity},
        {"wrong at the drive-relative pair", expectedUpTo(4), Case::portablePathIdentity},
        {"right everywhere", expectedUpTo(99), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf([&] { Checks::checkPortablePathIdentity(c.normalize); }), c.expected);
    }
}

TEST(PortableCoreRuntimeChecks, RawDeflateKnownVector) {
    // One final block (BFINAL 1) with fixed Huffman codes (BTYPE 01).
    EXPECT_EQ(Checks::kKnownVectorDeflated[0] & 0x07, 0x03);
    EXPECT_NO_THROW(Checks::checkRawDeflate());

    const Bytes text(Checks::kKnownVectorText.begin(), Checks::kKnownVectorText.end());
    struct TestCase {
        const char* name;
        Checks::Inflater inflate;
        std::optional<Case> expected;
    } cases[] = {
        {"exact text", [&](auto, std::int64_t) { return std::optional(text); }, std::nullopt},
        {"without the final line feed",
         [&](auto, std::int64_t) { return std::optional(Bytes(text.begin(), text.end() - 1)); },
         Case::rawDeflate},
        {"with one byte more",
         [&](auto, std::int64_t) {
             Bytes more = text;
             more.push_back('\n');
             return std::optional(more);
         },
         Case::rawDeflate},
        {"nothing", [](auto, std::int64_t) { return std::optional<Bytes>(); }, Case::rawDeflate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf([&] { Checks::checkRawDeflate(c.inflate); }), c.expected);
    }
    // The size hint handed to the inflater is the text's length.
    std::int64_t hint = -1;
    Checks::checkRawDeflate([&](auto, std::int64_t sizeHint) {
        hint = sizeHint;
        return std::optional(text);
    });
    EXPECT_EQ(hint, 22);
}

TEST(PortableCoreRuntimeChecks, ErrorsCompareAndHashByCaseWithTheirTexts) {
    const std::pair<Case, const char*> cases[] = {
        {Case::qvxRoundTrip, "production QVX encode/decode fixed-point check failed"},
        {Case::portablePathIdentity, "portable media path identity normalization failed"},
        {Case::rawDeflate, "production raw-DEFLATE known-vector check failed"},
    };
    std::unordered_set<Checks::RuntimeCheckError> set;
    for (const auto& [errorCase, text] : cases) {
        const Checks::RuntimeCheckError error(errorCase);
        EXPECT_STREQ(error.what(), text);
        EXPECT_EQ(error, Checks::RuntimeCheckError(errorCase));
        set.insert(error);
        set.insert(Checks::RuntimeCheckError(errorCase));
    }
    EXPECT_EQ(set.size(), 3u);
}

// The production run over the real serializer, path normal form and inflater.
TEST(PortableCoreRuntimeChecks, ProductionRunHolds) {
    const Checks::Evidence evidence = Checks::run();
    EXPECT_EQ(evidence.qvxVersion, 3);
    EXPECT_EQ(evidence.qvxBytes, static_cast<std::int64_t>(evidence.canonicalQVX.size()));
    EXPECT_EQ(evidence.inflatedBytes, 22);
    const std::string document(evidence.canonicalQVX.begin(), evidence.canonicalQVX.end());
    // The audio folder is carried with its backslash escaped once.
    EXPECT_NE(document.find(R"("audioDir" : "C:\\MavrelundAudio")"), std::string::npos) << document;
    EXPECT_NE(document.find(R"("sampleRate" : 48000)"), std::string::npos) << document;
}

}  // namespace
}  // namespace mavrelund
