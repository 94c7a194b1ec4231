#include "core/carrier/QVXSemanticAudit.hpp"

#include "core/carrier/CarrierRecordJSON.hpp"
#include "core/carrier/tests/CarrierTestSupport.hpp"
#include "core/qvxjson/QVXSerialization.hpp"
#include "platform/crypto/Sha256.hpp"
#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONWriter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using QVXSemanticAudit::Comparison;
using QVXSemanticAudit::Difference;

Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

JSONValue parse(std::string_view text) {
    return JSONReader::parse(text);
}

std::string compact(const JSONValue& value) {
    return JSONWriter::write(value);
}

struct Found {
    std::string path;
    std::string beforeKind;
    std::string afterKind;

    bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Found& found) {
    return out << found.path << " " << found.beforeKind << "/" << found.afterKind;
}

std::vector<Found> found(const Comparison& comparison) {
    std::vector<Found> result;
    for (const Difference& difference : comparison.differences)
        result.push_back({difference.path, difference.beforeKind, difference.afterKind});
    return result;
}

TEST(QVXSemanticAudit, ComparesDocumentsByPath) {
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        bool normalize;
        std::int64_t limit;
        std::vector<Found> expected;
    };
    const QVXSession session;
    const Case cases[] = {
        {"identical, not normalised",
         R"({"a":[1,{"b":"x"}]})",
         R"({"a":[1,{"b":"x"}]})",
         false,
         10,
         {}},
        {"identical, normalised", R"({"a":[1,{"b":"x"}]})", R"({"a":[1,{"b":"x"}]})", true, 10, {}},
        {"integer and real of one value", R"({"a":1})", R"({"a":1.0})", false, 10, {}},
        {"an integer is no boolean",
         R"({"a":1})",
         R"({"a":true})",
         false,
         10,
         {{"$.a", "number", "boolean"}}},
        {"booleans compare by value",
         R"({"a":true})",
         R"({"a":false})",
         false,
         10,
         {{"$.a", "boolean", "boolean"}}},
        {"shorter array",
         R"({"a":[1,2]})",
         R"({"a":[1]})",
         false,
         10,
         {{"$.a[1]", "number", "missing"}}},
        {"key on one side",
         R"({"a":1})",
         R"({"a":1,"b":null})",
         false,
         10,
         {{"$.b", "missing", "null"}}},
        {"object against array, members not walked",
         R"({"a":{"x":1}})",
         R"({"a":[1]})",
         false,
         10,
         {{"$.a", "object", "array"}}},
        {"keys in byte order, depth first",
         R"({"b":1,"a":{"z":1,"c":2}})",
         R"({"a":{"c":3,"z":4},"b":2})",
         false,
         10,
         {{"$.a.c", "number", "number"},
          {"$.a.z", "number", "number"},
          {"$.b", "number", "number"}}},
        {"limit 1 keeps the first in key order",
         R"({"b":1,"a":1})",
         R"({"b":2,"a":2})",
         false,
         1,
         {{"$.a", "number", "number"}}},
        {"limit 0 collects none", R"({"a":1})", R"({"a":2})", false, 0, {}},
        {"negative limit collects none", R"({"a":1})", R"({"a":2})", false, -5, {}},
        {"canonically equivalent strings",
         "{\"a\":\"\xC3\xA9\"}",
         "{\"a\":\"e\xCC\x81\"}",
         false,
         10,
         {}},
        {"top-level arrays",
         "[1,\"x\"]",
         "[1,\"y\",3]",
         false,
         10,
         {{"$[1]", "string", "string"}, {"$[2]", "missing", "number"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Comparison comparison = QVXSemanticAudit::compare(
            session, bytes(c.before), session, bytes(c.after), c.normalize, c.limit);
        EXPECT_EQ(found(comparison), c.expected);
        EXPECT_EQ(comparison.volatileIdentitiesNormalized, c.normalize);
        EXPECT_EQ(comparison.before.sha256, Sha256::hexDigest(bytes(c.before)));
        EXPECT_EQ(comparison.after.bytes, static_cast<std::int64_t>(std::string(c.after).size()));
    }
}

TEST(QVXSemanticAudit, DifferencesCarryValueDigests) {
    const QVXSession session;
    const Comparison comparison = QVXSemanticAudit::compare(
        session, bytes(R"({"a":[1,2.5]})"), session, bytes(R"({"a":[1]})"), false, 10);
    ASSERT_EQ(comparison.differences.size(), 1u);
    EXPECT_EQ(comparison.differences[0].beforeSHA256,
              "65e3e354e4f6da71cc9878cc4719ebe24853cd2da61128a5ce830df569327dd0");
    EXPECT_EQ(comparison.differences[0].afterSHA256, std::nullopt);
}

TEST(QVXSemanticAudit, ValueDigestWrapsTheValue) {
    const JSONValue one(1);
    const JSONValue tree = parse(R"({"b":"x","a":[true,null]})");
    const JSONValue nonFinite(std::numeric_limits<double>::infinity());
    EXPECT_EQ(QVXSemanticAudit::valueSHA256(&one),
              "48208f9428d64634bd8e28ff345bf0eab60d53c18fa2fbdb0b9bc1e84df2b5f6");
    EXPECT_EQ(QVXSemanticAudit::valueSHA256(&tree),
              "ad860b9ffa331eef204bdfbd6681261bb34fbace43aadf1af557c8ae63601acd");
    EXPECT_EQ(QVXSemanticAudit::valueSHA256(&nonFinite), std::nullopt);
    EXPECT_EQ(QVXSemanticAudit::valueSHA256(nullptr), std::nullopt);
}

TEST(QVXSemanticAudit, NonDocumentsAreRefused) {
    const QVXSession session;
    for (const char* text : {"42", "\"text\"", "{", ""}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(
            QVXSemanticAudit::compare(session, bytes(text), session, bytes("{}"), false, 10),
            JSONReadError);
    }
}

TEST(QVXSemanticAudit, NormalisesVolatileIdentities) {
    const std::string guidA = "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";
    const std::string guidB = "{11111111-2222-3333-4444-555555555555}";
    const std::string guidALower = "{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}";
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"first identity met is 0, whichever kind",
         R"({"ptx.clipID":"abc","x":"first )" + guidA + " then " + guidB + R"("})",
         R"({"ptx.clipID":"<VOLATILE-PTX-ID-0>","x":"first {VOLATILE-GUID-2} then {VOLATILE-GUID-1}"})"},
        {"identities compare upper-cased",
         R"({"ptx.regionUUID":["ab","AB"],"s":")" + guidA + guidALower + R"("})",
         R"({"ptx.regionUUID":["<VOLATILE-PTX-ID-0>","<VOLATILE-PTX-ID-0>"],"s":"{VOLATILE-GUID-1}{VOLATILE-GUID-1}"})"},
        {"other keys and near misses stay",
         R"({"clipID":"abc","g":"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F}","n":[1,true,null]})",
         R"({"clipID":"abc","g":"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F}","n":[1,true,null]})"},
        {"a GUID inside extra braces", R"({"g":"{)" + guidA + R"(}"})",
         R"({"g":"{{VOLATILE-GUID-0}}"})"},
        {"a number under the identity key is no identity", R"({"ptx.clipID":7})",
         R"({"ptx.clipID":7})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSemanticAudit::IdentityTable table;
        const JSONValue result =
            QVXSemanticAudit::normalizeVolatileIdentities(parse(c.input), table, std::nullopt);
        EXPECT_EQ(compact(result), c.expected);
    }
}

TEST(QVXSemanticAudit, VolatileIdentitiesMakeNoDifferenceOnceNormalised) {
    const QVXSession session;
    const Bytes first = bytes(
        R"({"t":[{"ptx.clipID":"c-1","n":"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"},{"ptx.clipID":"c-1"}]})");
    const Bytes second = bytes(
        R"({"t":[{"ptx.clipID":"Z-9","n":"{99999999-4E5F-6071-8293-A4B5C6D7E8F9}"},{"ptx.clipID":"z-9"}]})");
    const Comparison normalised =
        QVXSemanticAudit::compare(session, first, session, second, true, 10);
    EXPECT_TRUE(normalised.differences.empty());
    EXPECT_NE(normalised.before.sha256, normalised.after.sha256);
    EXPECT_TRUE(normalised.isEquivalent());

    const Comparison raw = QVXSemanticAudit::compare(session, first, session, second, false, 10);
    EXPECT_EQ(raw.differences.size(), 3u);
    EXPECT_FALSE(raw.isEquivalent());

    // Identities met in another order do not line up.
    const Bytes swapped = bytes(
        R"({"t":[{"ptx.clipID":"c-2","n":"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"},{"ptx.clipID":"c-1"}]})");
    EXPECT_FALSE(
        QVXSemanticAudit::compare(session, first, session, swapped, true, 10).isEquivalent());
}

TEST(QVXSemanticAudit, EquivalenceNeedsEqualDigestsWithoutNormalisation) {
    struct Case {
        const char* name;
        Comparison comparison;
        bool expected;
    };
    Comparison sameDigests;
    sameDigests.before.sha256 = sameDigests.after.sha256 = "aa";
    Comparison otherDigests = sameDigests;
    otherDigests.after.sha256 = "bb";
    Comparison otherDigestsNormalised = otherDigests;
    otherDigestsNormalised.volatileIdentitiesNormalized = true;
    Comparison withDifference = otherDigestsNormalised;
    withDifference.differences.push_back(Difference{"$.a", "null", "missing", {}, {}});
    const Case cases[] = {
        {"same digests", sameDigests, true},
        {"other digests", otherDigests, false},
        {"other digests, normalised", otherDigestsNormalised, true},
        {"a difference", withDifference, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.comparison.isEquivalent(), c.expected);
    }
}

TEST(QVXSemanticAudit, SnapshotsSummariseThePrettyEncoding) {
    const QVXSession session = testing::sampleSession();
    const QVXSemanticAudit::Snapshot snapshot =
        QVXSemanticAudit::snapshot(session, std::string("Audio Files"));
    const Bytes pretty = QVXSerialization::encode(session, std::string("Audio Files"), true);
    EXPECT_EQ(snapshot.sha256, Sha256::hexDigest(pretty));
    EXPECT_EQ(snapshot.bytes, static_cast<std::int64_t>(pretty.size()));
    EXPECT_EQ(snapshot.tracks, 2);
    EXPECT_EQ(snapshot.poolFiles, 1);
    EXPECT_EQ(snapshot.midiSources, 0);
    EXPECT_EQ(snapshot.markerLanes, 1);
}

TEST(QVXSemanticAudit, ComparesSessions) {
    const QVXSession first = testing::sampleSession();
    QVXSession second = first;
    second.tracks[1].name = "Music";
    second.tracks.pop_back();
    const Comparison same =
        QVXSemanticAudit::compare(first, std::nullopt, first, std::nullopt, false, 10);
    EXPECT_TRUE(same.isEquivalent());
    const Comparison changed =
        QVXSemanticAudit::compare(first, std::nullopt, second, std::string("Audio"), false, 10);
    EXPECT_FALSE(changed.isEquivalent());
    EXPECT_EQ(changed.before.tracks, 2);
    EXPECT_EQ(changed.after.tracks, 1);
    const std::vector<Found> expected = {{"$.audioDir", "missing", "string"},
                                         {"$.session.tracks[1]", "object", "missing"}};
    EXPECT_EQ(found(changed), expected);
}

TEST(QVXSemanticAudit, RecordsTravelAsJSONObjects) {
    Comparison comparison;
    comparison.before = {"aa", 10, 1, 2, 3, 4};
    comparison.after = {"bb", 11, 1, 2, 3, 5};
    comparison.differences = {Difference{"$.a", "number", "missing", "cc", std::nullopt}};
    const JSONValue json = CarrierRecordJSON::encode(comparison);
    EXPECT_EQ(
        compact(json),
        R"({"after":{"bytes":11,"markerLanes":5,"midiSources":3,"poolFiles":2,"sha256":"bb","tracks":1},)"
        R"("before":{"bytes":10,"markerLanes":4,"midiSources":3,"poolFiles":2,"sha256":"aa","tracks":1},)"
        R"("differences":[{"afterKind":"missing","beforeKind":"number","beforeSHA256":"cc","path":"$.a"}],)"
        R"("volatileIdentitiesNormalized":false})");
    EXPECT_EQ(CarrierRecordJSON::decode<Comparison>(json), comparison);
}

TEST(QVXSemanticAudit, BrokenRecordsNameWhereTheyBreak) {
    struct Case {
        const char* name;
        const char* json;
        CarrierRecordJSON::Error::Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {"not an object", "[]", CarrierRecordJSON::Error::Kind::wrongType, "$"},
        {"missing member", R"({"path":"$","beforeKind":"null"})",
         CarrierRecordJSON::Error::Kind::missingMember, "$.afterKind"},
        {"wrong member type", R"({"path":1,"beforeKind":"null","afterKind":"null"})",
         CarrierRecordJSON::Error::Kind::wrongType, "$.path"},
        {"wrong optional type",
         R"({"path":"$","beforeKind":"null","afterKind":"null","afterSHA256":false})",
         CarrierRecordJSON::Error::Kind::wrongType, "$.afterSHA256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            CarrierRecordJSON::decode<Difference>(parse(c.json));
            ADD_FAILURE() << "decoded";
        } catch (const CarrierRecordJSON::Error& error) {
            EXPECT_EQ(error.kind(), c.kind);
            EXPECT_EQ(error.path(), c.path);
        }
    }
}

}  // namespace
}  // namespace mavrelund
