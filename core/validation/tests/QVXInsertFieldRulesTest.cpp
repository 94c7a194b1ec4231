#include "core/validation/QVXModelValidation.hpp"
#include "core/validation/tests/ValidationProblem.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using testing::invalid;
using testing::problemOf;
using testing::ValidationProblem;
using Issue = QVXPTXInsertSourceObservationIssue;
using LanePoint = QVXInsertParam::LanePoint;

const std::string P = "$.session.tracks[0].inserts[1]";
const std::string kDigest = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// An AAX insert as the Pro Tools reader records it, every optional part present and
// consistent: an endpoint, an observation agreeing with the codes and declared counts, and
// one automated parameter.
QVXInsert observedInsert() {
    QVXInsert insert(3);
    insert.name = "Channel Strip";
    insert.format = "AAX";
    insert.sourceInstanceID = "instance-7";
    insert.declaredInputChannels = 2;
    insert.declaredOutputChannels = 2;
    insert.makerCode = "Acme";
    insert.productCode = "Strp";
    insert.typeCode = "St2x";
    insert.wet = 0.5;

    QVXPluginSourceEndpoint endpoint;
    endpoint.api = "AAX";
    endpoint.nativeIdentity = "com.acme.strip";
    endpoint.vendorIdentity = "Acme";
    endpoint.version = {{1, 2, 3}, "1.2.3"};
    endpoint.layout = {"stereo", 2, 2, {1}, {}};
    endpoint.evidence = {{"declaration", kDigest}, {"state", kDigest}};
    insert.sourceEndpoint = endpoint;

    QVXPTXInsertSourceObservation observation;
    observation.displayName = "Channel Strip";
    observation.identity = {"Acme", "Strp", "St2x", "com.acme.strip.aax"};
    observation.layout = {2, 2};
    observation.evidence = {kDigest, kDigest};
    insert.ptxSourceObservation = observation;

    QVXInsertParam param(0, "gain", "Gain", std::nullopt, true, {{0, 12}},
                         std::vector<LanePoint>{{0, 0.0, 0}, {480, 1.0, 0}});
    param.nativePhysicalLane = std::vector<LanePoint>{{0, -24.0, 0}, {480, 12.0, 0}};
    insert.params = {param, QVXInsertParam(1, "mix", "Mix", std::nullopt, true, {}, {})};
    return insert;
}

// The same plug-in when the reader found its identity inconsistent: no observation, an
// issue instead.
QVXInsert insertWithIssue(Issue issue) {
    QVXInsert insert = observedInsert();
    insert.ptxSourceObservation.reset();
    insert.ptxSourceObservationIssue = issue;
    return insert;
}

struct Case {
    const char* name;
    QVXInsert base;
    std::function<void(QVXInsert&)> mutate;
    std::optional<ValidationProblem> expected;
    bool allowsAnySlot = false;
};

void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXInsert insert = c.base;
        c.mutate(insert);
        EXPECT_EQ(problemOf([&] {
                      QVXModelValidation::validateInsertFields(insert, P, c.allowsAnySlot);
                  }),
                  c.expected);
    }
}

TEST(QVXInsertFieldRules, ChannelsSlotIdentityAndWet) {
    const QVXInsert base = observedInsert();
    const auto none = [](QVXInsert&) {};
    runCases({
        {"a fully described insert passes", base, none, std::nullopt},
        {"a bare insert passes", QVXInsert(0), none, std::nullopt},
        {"only the input count", QVXInsert(0), [](QVXInsert& i) { i.declaredInputChannels = 2; },
         invalid(P, "declared input and output channel counts must occur together")},
        {"both counts 256", QVXInsert(0),
         [](QVXInsert& i) {
             i.declaredInputChannels = 256;
             i.declaredOutputChannels = 256;
         },
         invalid(P + ".declaredInputChannels", "must be in 0...255")},
        {"output count -1", QVXInsert(0),
         [](QVXInsert& i) {
             i.declaredInputChannels = 0;
             i.declaredOutputChannels = -1;
         },
         invalid(P + ".declaredOutputChannels", "must be in 0...255")},
        {"multi-mono 1", base, [](QVXInsert& i) { i.ptMultiMonoChannels = 1; },
         invalid(P + ".ptMultiMonoChannels", "must be in 2...16")},
        {"multi-mono 17", base, [](QVXInsert& i) { i.ptMultiMonoChannels = 17; },
         invalid(P + ".ptMultiMonoChannels", "must be in 2...16")},
        {"multi-mono 2 and 16 unlinked", base,
         [](QVXInsert& i) {
             i.ptMultiMonoChannels = 16;
             i.ptMultiMonoUnlinked = true;
         },
         std::nullopt},
        {"unlinked without a channel count", base,
         [](QVXInsert& i) { i.ptMultiMonoUnlinked = true; },
         invalid(P + ".ptMultiMonoUnlinked",
                 "an unlinked multi-mono instance needs ptMultiMonoChannels")},
        {"slot 16 on a track", QVXInsert(16), none, invalid(P + ".slot", "must be in 0...15")},
        {"slot 16 on a carrier", QVXInsert(16), none, std::nullopt, true},
        {"slot -1 on a carrier", QVXInsert(-1), none, invalid(P + ".slot", "must be in 0...15"),
         true},
        {"empty instance identity", base, [](QVXInsert& i) { i.sourceInstanceID = ""; },
         invalid(P + ".sourceInstanceID", "must be non-empty and at most 4096 UTF-8 bytes")},
        {"instance identity of 4097 bytes", base,
         [](QVXInsert& i) { i.sourceInstanceID = std::string(4097, 'x'); },
         invalid(P + ".sourceInstanceID", "must be non-empty and at most 4096 UTF-8 bytes")},
        {"unreadable wet without a value", base,
         [](QVXInsert& i) {
             i.wet.reset();
             i.wetUnreadable = true;
         },
         std::nullopt},
        {"unreadable wet with a value", base, [](QVXInsert& i) { i.wetUnreadable = true; },
         invalid(P + ".wetUnreadable", "an unreadable wet cannot also declare a value")},
        {"infinite wet", base,
         [](QVXInsert& i) { i.wet = std::numeric_limits<double>::infinity(); },
         invalid(P + ".wet", "must be finite")},
    });
}

TEST(QVXInsertFieldRules, SourceEndpoint) {
    const QVXInsert base = observedInsert();
    const std::string E = P + ".sourceEndpoint";
    const ValidationProblem version =
        invalid(E + ".version", "requires 1...4 semantic components and exact raw spelling");
    const ValidationProblem topology = invalid(E + ".layout", "invalid main/auxiliary topology");
    const ValidationProblem evidence =
        invalid(E + ".evidence", "duplicate, malformed or unbounded evidence");
    const auto endpoint = [](QVXInsert& i) -> QVXPluginSourceEndpoint& {
        return *i.sourceEndpoint;
    };
    runCases({
        {"api of 65 bytes", base, [&](QVXInsert& i) { endpoint(i).api = std::string(65, 'a'); },
         invalid(E + ".api", "must be non-empty and at most 64 UTF-8 bytes")},
        {"empty native identity", base, [&](QVXInsert& i) { endpoint(i).nativeIdentity = ""; },
         invalid(E + ".nativeIdentity", "must be non-empty and at most 4096 UTF-8 bytes")},
        {"vendor identity of 1025 bytes", base,
         [&](QVXInsert& i) { endpoint(i).vendorIdentity = std::string(1025, 'v'); },
         invalid(E + ".vendorIdentity", "must be non-empty and at most 1024 UTF-8 bytes")},
        {"no semantic components", base, [&](QVXInsert& i) { endpoint(i).version.semantic = {}; },
         version},
        {"five semantic components", base,
         [&](QVXInsert& i) {
             endpoint(i).version.semantic = {1, 2, 3, 4, 5};
         },
         version},
        {"raw version of 1025 bytes", base,
         [&](QVXInsert& i) { endpoint(i).version.raw = std::string(1025, '1'); }, version},
        {"empty layout identifier", base, [&](QVXInsert& i) { endpoint(i).layout.identifier = ""; },
         invalid(E + ".layout.identifier", "must be non-empty and at most 1024 UTF-8 bytes")},
        {"no main inputs", base, [&](QVXInsert& i) { endpoint(i).layout.mainInputChannels = 0; },
         topology},
        {"main outputs 1025", base,
         [&](QVXInsert& i) { endpoint(i).layout.mainOutputChannels = 1025; }, topology},
        {"65 auxiliary outputs", base,
         [&](QVXInsert& i) {
             endpoint(i).layout.auxiliaryOutputChannels = std::vector<std::int64_t>(65, 1);
         },
         topology},
        {"64 auxiliary inputs of 0 and 1024", base,
         [&](QVXInsert& i) {
             std::vector<std::int64_t> counts(64, 0);
             counts.back() = 1024;
             endpoint(i).layout.auxiliaryInputChannels = counts;
         },
         std::nullopt},
        {"auxiliary count 1025", base,
         [&](QVXInsert& i) { endpoint(i).layout.auxiliaryInputChannels = {1025}; }, topology},
        {"negative auxiliary count", base,
         [&](QVXInsert& i) { endpoint(i).layout.auxiliaryOutputChannels = {-1}; }, topology},
        {"duplicate evidence kinds", base,
         [&](QVXInsert& i) { endpoint(i).evidence[1].kind = "declaration"; }, evidence},
        {"canonically equal evidence kinds", base,
         [&](QVXInsert& i) {
             endpoint(i).evidence[0].kind = "caf\xC3\xA9";
             endpoint(i).evidence[1].kind = "cafe\xCC\x81";
         },
         evidence},
        {"upper-case digest letter", base,
         [&](QVXInsert& i) { endpoint(i).evidence[1].sha256[0] = 'A'; }, evidence},
        {"empty evidence kind", base, [&](QVXInsert& i) { endpoint(i).evidence[0].kind = ""; },
         evidence},
        {"evidence kind of 129 bytes", base,
         [&](QVXInsert& i) { endpoint(i).evidence[0].kind = std::string(129, 'k'); }, evidence},
        {"65 evidence records", base,
         [&](QVXInsert& i) {
             endpoint(i).evidence.clear();
             for (int k = 0; k < 65; ++k)
                 endpoint(i).evidence.push_back({"kind-" + std::to_string(k), kDigest});
         },
         evidence},
    });
}

TEST(QVXInsertFieldRules, ProToolsObservationAndIssue) {
    const QVXInsert base = observedInsert();
    const ValidationProblem observation =
        invalid(P + ".ptxSourceObservation", "malformed or inconsistent PTX source observation");
    const ValidationProblem issue =
        invalid(P + ".ptxSourceObservationIssue", "conflicts with the PTX source observation");
    const auto seen = [](QVXInsert& i) -> QVXPTXInsertSourceObservation& {
        return *i.ptxSourceObservation;
    };
    const auto none = [](QVXInsert&) {};
    runCases({
        {"empty display name", base, [&](QVXInsert& i) { seen(i).displayName = ""; }, observation},
        {"three-letter manufacturer", base,
         [&](QVXInsert& i) {
             seen(i).identity.manufacturer = "Acm";
             i.makerCode = "Acm";
         },
         observation},
        {"empty AAX identifier", base, [&](QVXInsert& i) { seen(i).identity.aaxIdentifier = ""; },
         observation},
        {"a 256-input layout fails the declared count first", base,
         [&](QVXInsert& i) {
             seen(i).layout.mainInputChannels = 256;
             i.declaredInputChannels = 256;
         },
         invalid(P + ".declaredInputChannels", "must be in 0...255")},
        {"malformed occurrence digest", base,
         [&](QVXInsert& i) { seen(i).evidence.occurrenceSHA256 = "abc"; }, observation},
        {"codes agree but declared counts differ from the layout", base,
         [](QVXInsert& i) {
             i.declaredInputChannels = 1;
             i.declaredOutputChannels = 1;
         },
         observation},
        {"product code differs", base, [](QVXInsert& i) { i.productCode = "Othr"; }, observation},
        {"type code missing", base, [](QVXInsert& i) { i.typeCode.reset(); }, observation},
        {"issue beside an observation", base,
         [](QVXInsert& i) { i.ptxSourceObservationIssue = Issue::manufacturerMismatch; }, issue},
        {"issue without declared counts", insertWithIssue(Issue::productMismatch),
         [](QVXInsert& i) {
             i.declaredInputChannels.reset();
             i.declaredOutputChannels.reset();
         },
         issue},
        {"any issue with all three codes", insertWithIssue(Issue::productMismatch), none,
         std::nullopt},
        {"productMismatch without maker code", insertWithIssue(Issue::productMismatch),
         [](QVXInsert& i) { i.makerCode.reset(); }, issue},
        {"manufacturerMismatch without maker code", insertWithIssue(Issue::manufacturerMismatch),
         [](QVXInsert& i) {
             i.makerCode.reset();
             i.productCode.reset();
         },
         std::nullopt},
        {"productMismatch without product code", insertWithIssue(Issue::productMismatch),
         [](QVXInsert& i) { i.productCode.reset(); }, std::nullopt},
        {"manufacturerMismatch without product code", insertWithIssue(Issue::manufacturerMismatch),
         [](QVXInsert& i) { i.productCode.reset(); }, issue},
        {"configurationMismatch without type code", insertWithIssue(Issue::configurationMismatch),
         [](QVXInsert& i) { i.typeCode.reset(); }, std::nullopt},
        {"productMismatch without type code", insertWithIssue(Issue::productMismatch),
         [](QVXInsert& i) { i.typeCode.reset(); }, issue},
    });
}

TEST(QVXInsertFieldRules, Parameters) {
    const QVXInsert base = observedInsert();
    const auto param = [](QVXInsert& i) -> QVXInsertParam& { return i.params[1]; };
    runCases({
        {"unreadable curve with an empty lane", base,
         [&](QVXInsert& i) {
             param(i).curveUnreadable = true;
             param(i).lane = std::vector<LanePoint>{};
         },
         std::nullopt},
        {"unreadable curve with raw points", base,
         [&](QVXInsert& i) {
             param(i).curveUnreadable = true;
             param(i).points = {{0, 1}};
         },
         invalid(P + ".params[1].curveUnreadable",
                 "an unreadable curve cannot also declare breakpoints")},
        {"unreadable curve with native points", base,
         [&](QVXInsert& i) {
             param(i).curveUnreadable = true;
             param(i).nativePhysicalLane = std::vector<LanePoint>{{0, 5.0, 0}};
         },
         invalid(P + ".params[1].curveUnreadable",
                 "an unreadable curve cannot also declare breakpoints")},
        {"negative index", base, [&](QVXInsert& i) { param(i).index = -1; },
         invalid(P + ".params[1].index", "must not be negative")},
        {"lane value just above 1", base,
         [&](QVXInsert& i) {
             param(i).lane = std::vector<LanePoint>{{0, 1.0, 0}, {10, 1.0000001, 0}};
         },
         invalid(P + ".params[1].lane[1][1]", "must be in 0...1")},
        {"lane value NaN", base,
         [&](QVXInsert& i) {
             param(i).lane =
                 std::vector<LanePoint>{{0, std::numeric_limits<double>::quiet_NaN(), 0}};
         },
         invalid(P + ".params[1].lane[0][1]", "must be finite")},
        {"native lane values are not bounded", base,
         [&](QVXInsert& i) {
             param(i).nativePhysicalLane = std::vector<LanePoint>{{0, 1e9, 0}};
         },
         std::nullopt},
    });
}

}  // namespace
}  // namespace mavrelund
