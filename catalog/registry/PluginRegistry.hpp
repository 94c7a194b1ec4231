#pragma once

// The built-in plug-in registry in memory: plug-in identities across formats, the relations
// between them lane by lane, the vendor families that own codec data, and the provenance of
// every row. Records are plain values; all validation lives in the decoders declared here
// and in the registry builder. A registry is immutable once built, except `userSection`.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "catalog/instantiation/vst3/VST3TargetFacts.hpp"
#include "catalog/pairs/PluginDisplayNameSource.hpp"
#include "catalog/store/CatalogJSON.hpp"
#include "catalog/transforms/PluginOutOfRangePolicy.hpp"
#include "catalog/transforms/PluginValueTransform.hpp"
#include "catalog/vendor/NativeAPIStateBridge.hpp"
#include "platform/Bytes.hpp"
#include "platform/EnumRaw.hpp"

namespace mavrelund {

struct PluginRegistryManifest;

struct PluginRegistry {
    // The schema id every registry document and the built-in manifest carry under "schema".
    static constexpr std::string_view schemaID = "mavrelund.plugin-registry";

    enum class Layer { official, user };
    enum class RowSource { official, user };
    enum class API { vst3, aax, au, vst2, js, clap, steinbergBuiltin };
    enum class Stage {
        waves,
        vendorChunk,
        fabfilterSaturn,
        soundtoys,
        brainworx,
        reaperHostFacts,
        vst3Harvest,
        fabfilterAU,
        nativeAPI,
        aaxDiscreteOutputs,
        user,
    };
    // What a plug-in reason is about: the plug-in class, its channel and bus layout, one
    // occurrence, one automation lane, or information that does not stop the plug-in.
    enum class ReasonClass { class_, layout, occurrence, lane, notice };
    enum class BlockerScope { identity, direction, layout, lane };
    enum class BlockerDirection { aaxVST3, steinbergTarget };
    enum class BlockerReason {
        noGenuineAAXOccurrence,
        notInstalled,
        noAAXInsertType,
        formatVersionMismatch,
        stateLawUnproven,
        identityUnproven,
        identityConflict,
        identityAmbiguous,
        noAAXCounterpart,
        noChannelVariant,
        noVariantData,
        variantDisagreement,
        notHarvested,
        harvestNotOK,
        busGeometryUnharvested,
        sidechainBusDefaultActive,
        eventBusUnharvested,
        eventBusUnproven,
        busGeometryUnproven,
        parameterListUnproven,
        bypassUnproven,
        sameClassUnproven,
        familyRegistryRow,
        trackFormatBeyondSupported,
        trackFormatUnsupported,
        stemBytesUndetermined,
        nativeTypeCollision,
        stemUnproven,
        sidechainUnproven,
    };
    enum class RelationKind {
        sameProduct,
        crossProduct,
        nativeSubstitute,
        semanticCarrier,
        sameClass,
        multiMonoWidth,
    };

    struct LaneLaw {
        struct IndexMap {
            std::vector<std::int64_t> map;
            bool operator==(const IndexMap&) const = default;
        };
        struct StepRescale {
            std::int64_t vst3Steps = 0;
            std::map<std::int64_t, std::int64_t> hostRaw;
            bool operator==(const StepRescale&) const = default;
        };
        struct WavesGrid {
            std::int64_t aaxCount = 0;
            std::int64_t vst3Denominator = 0;
            std::vector<std::int64_t> map;
            bool operator==(const WavesGrid&) const = default;
        };
        struct UserTransform {
            PluginValueTransform transform;
            PluginOutOfRangePolicy outOfRange = PluginOutOfRangePolicy::blocker;
            bool operator==(const UserTransform&) const = default;
        };
        struct UserUnmapped {
            std::string reason;
            bool operator==(const UserUnmapped&) const = default;
        };
        struct Identity {
            bool operator==(const Identity&) const = default;
        };
        struct Pad202 {
            bool operator==(const Pad202&) const = default;
        };
        struct Ratio16 {
            bool operator==(const Ratio16&) const = default;
        };
        struct Ratio1000 {
            bool operator==(const Ratio1000&) const = default;
        };
        struct Trim18to20 {
            bool operator==(const Trim18to20&) const = default;
        };
        struct FloatSignificand {
            bool operator==(const FloatSignificand&) const = default;
        };
        struct AAXContinuous {
            bool operator==(const AAXContinuous&) const = default;
        };

        std::variant<IndexMap, StepRescale, WavesGrid, UserTransform, UserUnmapped, Identity,
                     Pad202, Ratio16, Ratio1000, Trim18to20, FloatSignificand, AAXContinuous>
            value = Identity{};

        bool operator==(const LaneLaw&) const = default;
    };

    struct Lane {
        std::string from;
        std::string to;
        std::optional<std::int64_t> index;
        LaneLaw law;
        std::optional<std::string> route;

        bool operator==(const Lane&) const = default;
    };

    struct Blocker {
        BlockerScope scope = BlockerScope::identity;
        BlockerDirection direction = BlockerDirection::aaxVST3;
        BlockerReason reason = BlockerReason::noGenuineAAXOccurrence;
        std::optional<Stage> stage;
        std::optional<std::int64_t> seq;
        std::optional<std::string> family;
        std::optional<std::string> name;
        std::optional<std::string> layout;
        std::optional<std::string> aaxPlugin;

        bool operator==(const Blocker&) const = default;

        // One element of a row's "blockers"; `rowID` names the row in the failure.
        static Blocker decode(const CatalogJSON& element, Layer layer, std::string_view rowID);
    };

    struct Evidence {
        enum class Tier { proven, genuine, derivedLaw, claimed, observed };

        std::string kind;
        std::string ref;
        std::optional<std::string> sha256;
        Tier tier = Tier::proven;

        bool operator==(const Evidence&) const = default;
    };

    struct ReaperHostFact {
        enum class Role { primary, width, table };

        Stage stage = Stage::reaperHostFacts;
        Role role = Role::primary;
        std::string hostLine;
        std::uint32_t id = 0;
        std::vector<std::uint64_t> pinsIn;
        std::vector<std::uint64_t> pinsOut;
        std::uint32_t flags = 0;
        std::optional<std::string> basis;
        std::optional<std::int64_t> mainInput;
        std::optional<std::int64_t> mainOutput;
        std::optional<std::int64_t> sidechain;
        std::optional<std::uint8_t> requestedWidth;

        bool operator==(const ReaperHostFact&) const = default;
    };

    struct SteinbergHostFact {
        Stage stage = Stage::vst3Harvest;
        std::optional<VST3TargetFacts> facts;
        std::optional<std::vector<std::int64_t>> widths;
        std::optional<std::map<std::string, std::string>> harvest;

        bool operator==(const SteinbergHostFact&) const = default;
    };

    struct ObservedMainBuses {
        std::int64_t inputChannels = 0;
        std::uint64_t inputMask = 0;
        std::int64_t outputChannels = 0;
        std::uint64_t outputMask = 0;

        bool operator==(const ObservedMainBuses&) const = default;
    };

    struct SemanticCarrier {
        struct Speaker {
            std::string role;
            std::vector<double> position;
            std::uint32_t flags = 0;

            bool operator==(const Speaker&) const = default;
        };
        struct SpeakerLayout {
            std::string format;
            std::vector<Speaker> speakers;

            bool operator==(const SpeakerLayout&) const = default;
        };

        std::string kind;
        std::string codec;
        std::vector<std::uint32_t> codecVersions;
        std::vector<SpeakerLayout> speakerLayouts;

        bool operator==(const SemanticCarrier&) const = default;
    };

    struct MainLayouts {
        struct Layout {
            std::string arrangement;
            std::int64_t channels = 0;

            bool operator==(const Layout&) const = default;
        };

        std::string basis;
        std::vector<Layout> layouts;

        bool operator==(const MainLayouts&) const = default;
    };

    struct MultiMonoSupport {
        static constexpr std::string_view ownerRuleBasis =
            "owner-rule 2026-09-30: undeclared/not-harvested = allowed (PT default; "
            "owner-verified in Pro Tools)";

        bool allowed = false;
        std::string basis;
        std::optional<std::string> sourceBasis;

        bool operator==(const MultiMonoSupport&) const = default;
    };

    struct HostBypass {
        static constexpr std::string_view vst3BypassBasis = "vst3-kIsBypass";
        static constexpr std::string_view familyLawBasis = "registry-family-law";

        std::string basis;
        std::optional<std::string> harvest;
        std::optional<std::uint32_t> parameter;

        bool operator==(const HostBypass&) const = default;

        static bool isVST3Bypass(std::string_view basis) { return basis == vst3BypassBasis; }
        static bool isDeclared(std::string_view basis) {
            return basis == vst3BypassBasis || basis == familyLawBasis;
        }
    };

    struct BasePin {
        std::string officialID;
        std::string rowDigest;
        std::string registryVersion;

        bool operator==(const BasePin&) const = default;
    };

    struct AAXTriple {
        std::string manufacturer;
        std::string product;
        std::string plugin;

        bool operator==(const AAXTriple&) const = default;
        auto operator<=>(const AAXTriple&) const = default;
    };

    struct AUTriple {
        std::string type;
        std::string subtype;
        std::string manufacturer;

        bool operator==(const AUTriple&) const = default;
        auto operator<=>(const AUTriple&) const = default;
    };

    struct ShardDigest {
        std::string name;
        std::int64_t bytes = 0;
        std::string sha256;

        bool operator==(const ShardDigest&) const = default;
    };

    struct BuiltFromEntry {
        std::string path;
        std::string sha256;

        bool operator==(const BuiltFromEntry&) const = default;
    };

    struct Identity {
        std::string id;
        API api = API::vst3;
        std::string key;
        std::optional<std::string> family;
        std::optional<AAXTriple> aax;
        std::optional<AUTriple> au;
        std::optional<std::string> className;
        std::optional<PluginDisplayNameSource> classNameSource;
        std::optional<std::string> displayName;
        std::optional<PluginDisplayNameSource> displayNameSource;
        std::vector<ReaperHostFact> reaperHosts;
        std::vector<SteinbergHostFact> steinbergHosts;
        std::vector<Blocker> blockers;
        std::vector<Evidence> evidence;
        std::optional<MainLayouts> acceptedMainLayouts;
        std::optional<ObservedMainBuses> observedMainBuses;
        std::optional<MultiMonoSupport> multiMonoSupport;
        std::optional<HostBypass> hostBypass;
        RowSource source = RowSource::official;
        std::optional<BasePin> base;
        std::string rowDigest;
        CatalogJSON raw;
        std::optional<SemanticCarrier> semanticCarrier;
    };

    struct Relation {
        std::string id;
        RelationKind kind = RelationKind::sameProduct;
        Stage stage = Stage::waves;
        std::string family;
        std::string from;
        std::vector<std::string> to;
        std::vector<Lane> lanes;
        std::vector<Blocker> blockers;
        std::vector<Evidence> evidence;
        RowSource source = RowSource::official;
        std::optional<BasePin> base;
        std::string rowDigest;
        CatalogJSON raw;
    };

    struct Family {
        std::string id;
        Stage stage = Stage::waves;
        std::optional<CatalogJSON> data;

        // One element of a "families" array; the stage is read whatever the layer.
        static Family decode(const CatalogJSON& value);
    };

    struct DecodedShard {
        std::vector<Family> families;
        std::vector<Identity> identities;
        std::vector<Relation> relations;
    };

    // The provenance fields of one identity or relation row.
    struct RowProvenance {
        RowSource source = RowSource::official;
        std::optional<BasePin> base;
        std::string rowDigest;
        std::vector<Evidence> evidence;

        bool operator==(const RowProvenance&) const = default;
    };

    // The checked header of a registry document.
    struct DocumentHeader {
        std::string registryVersion;
        std::map<std::string, BuiltFromEntry> builtFrom;

        bool operator==(const DocumentHeader&) const = default;
    };

    Layer layer = Layer::official;
    std::string registryVersion;
    std::map<std::string, BuiltFromEntry> builtFrom;
    std::vector<ShardDigest> shards;
    std::vector<Family> families;
    std::vector<Identity> identities;
    std::vector<Relation> relations;
    std::optional<CatalogJSON> userSection;
    std::map<std::string, std::int64_t> identityIndex;
    std::map<AAXTriple, std::int64_t> aaxIndex;
    std::map<AUTriple, std::int64_t> auIndex;
    std::map<std::string, std::vector<std::int64_t>> aaxProductIndex;
    std::map<std::string, std::int64_t> relationIndex;
    std::map<std::string, std::vector<std::int64_t>> relationsFromIndex;
    std::map<std::string, std::vector<std::int64_t>> relationsToIndex;

    // --- Document header and manifest --------------------------------------------------

    // The header of any registry document, checked for the layer the caller expects.
    static DocumentHeader decodeDocumentHeader(const JSONObject& document, Layer layer);
    // Parses and checks the whole manifest document.
    static PluginRegistryManifest decodeManifest(std::string_view bytes, Layer layer);

    // --- Rows -----------------------------------------------------------------------------

    // "source", "rowDigest", "base" and "evidence" of one row; `context` names the row in
    // failures. User rows always have their digest verified, official rows when `verify`.
    static RowProvenance decodeRowProvenance(const JSONObject& row, Layer layer,
                                             std::string_view context, bool verify);
    // A row's "blockers" (null when the key is absent).
    static std::vector<Blocker> decodeBlockers(const CatalogJSON* value, Layer layer,
                                               std::string_view rowID);
    // The SHA-256 of the row without "source" and "rowDigest" in canonical form.
    static std::string rowDigestOf(const JSONObject& row);

    // --- Small checks and conversions -------------------------------------------------------

    static bool isValidDiscreteTargetOutput(const CatalogJSON& value);
    // The byte written by the two hex digits at `offset`. Throws std::logic_error when two
    // hex digits are not there; callers check the text first.
    static std::uint8_t hexByte(std::string_view text, std::size_t offset);
    // Hex text to bytes: the byte at each offset from `start` towards `end` by `step`.
    static Bytes hexBytes(std::string_view hex, std::size_t start, std::size_t end,
                          std::size_t step);
    // Text to hex: each UTF-8 byte as two upper-case hex digits.
    static std::vector<std::string> hexBytes(std::string_view text);
    static std::vector<std::uint32_t> decodeCodecVersions(const JSONArray& values);
    static bool isLowercaseHex(std::string_view text);
    // Exactly 64 lower-case hex digits.
    static bool isSHA256Hex(std::string_view text);
    static bool allValuesAreStrings(const JSONObject& object);
    // The row validators' name for the same check.
    static bool allTextValues(const JSONObject& object) { return allValuesAreStrings(object); }
    // A CatalogJSON integer, or an unsigned that fits a signed 64-bit integer.
    static std::optional<std::int64_t> integerValue(const CatalogJSON& value);
    static bool isUserRowID(std::string_view text);

    static std::optional<double> jsonDouble(const CatalogJSON* value);
    static std::vector<std::string> jsonStrings(const JSONArray& values);
    static std::vector<double> jsonDoubles(const JSONArray& values);
    static std::vector<std::uint32_t> jsonUInt32s(const JSONArray& values);
    static std::vector<std::string> laneTargets(const std::vector<Lane>& lanes);
    static std::optional<Lane> laneFrom(const std::vector<Lane>& lanes, std::string_view from);
    static std::vector<double> normalizedSteps(const std::vector<std::int64_t>& values,
                                               std::int64_t count);
    static bool isOnStepGrid(const std::vector<double>& values, std::int64_t count);
    // --- Value-domain predicates of the row validators ------------------------------------
    // Each is true for an empty input except `hasProvenMainBusReadback`. List elements and
    // member values count when of the `integer` or `unsigned` kind within the range.

    static bool hasProvenMainBusReadback(const std::vector<Evidence>& evidence);
    static bool allNonZeroUInt32s(const JSONArray& values);
    static bool allCounts(const JSONArray& values);
    static bool allUInt32s(const JSONArray& values);
    static bool allPositiveNumbers(const JSONObject& members);
    static bool allStepCounts(const JSONObject& members);
    static bool allBelowOneFloat32Bits(const JSONObject& members);
    static bool allMembersOf(const std::vector<std::string>& texts,
                             const std::set<std::string>& allowed);
    // The `integer`-kind elements within 0 to 4294967295; `unsigned`-tagged ones are skipped.
    static std::vector<std::uint32_t> integerUInt32s(const JSONArray& values);

    static std::vector<std::string> sourceIDs(
        const std::vector<NativeAPIStateBridge::ParameterMapping>& mappings);
};

// The built-in registry's manifest: its header, its shards in order and the digest of the
// shards concatenated.
struct PluginRegistryManifest {
    std::string registryVersion;
    std::map<std::string, PluginRegistry::BuiltFromEntry> builtFrom;
    std::vector<PluginRegistry::ShardDigest> shards;
    std::string sha256;

    bool operator==(const PluginRegistryManifest&) const = default;
};

// The class of the reasons a registry blocker carries.
PluginRegistry::ReasonClass reasonClass(PluginRegistry::BlockerReason reason);

MAVRELUND_ENUM_RAW(PluginRegistry::Layer, {PluginRegistry::Layer::official, "official"},
                   {PluginRegistry::Layer::user, "user"})
MAVRELUND_ENUM_RAW(PluginRegistry::RowSource, {PluginRegistry::RowSource::official, "official"},
                   {PluginRegistry::RowSource::user, "user"})
MAVRELUND_ENUM_RAW(PluginRegistry::API, {PluginRegistry::API::vst3, "vst3"},
                   {PluginRegistry::API::aax, "aax"}, {PluginRegistry::API::au, "au"},
                   {PluginRegistry::API::vst2, "vst2"}, {PluginRegistry::API::js, "js"},
                   {PluginRegistry::API::clap, "clap"},
                   {PluginRegistry::API::steinbergBuiltin, "steinberg-builtin"})
MAVRELUND_ENUM_RAW(PluginRegistry::Stage, {PluginRegistry::Stage::waves, "waves"},
                   {PluginRegistry::Stage::vendorChunk, "vendorChunk"},
                   {PluginRegistry::Stage::fabfilterSaturn, "fabfilterSaturn"},
                   {PluginRegistry::Stage::soundtoys, "soundtoys"},
                   {PluginRegistry::Stage::brainworx, "brainworx"},
                   {PluginRegistry::Stage::reaperHostFacts, "reaperHostFacts"},
                   {PluginRegistry::Stage::vst3Harvest, "vst3Harvest"},
                   {PluginRegistry::Stage::fabfilterAU, "fabfilterAU"},
                   {PluginRegistry::Stage::nativeAPI, "nativeAPI"},
                   {PluginRegistry::Stage::aaxDiscreteOutputs, "aaxDiscreteOutputs"},
                   {PluginRegistry::Stage::user, "user"})
MAVRELUND_ENUM_RAW(PluginRegistry::ReasonClass, {PluginRegistry::ReasonClass::class_, "class"},
                   {PluginRegistry::ReasonClass::layout, "layout"},
                   {PluginRegistry::ReasonClass::occurrence, "occurrence"},
                   {PluginRegistry::ReasonClass::lane, "lane"},
                   {PluginRegistry::ReasonClass::notice, "notice"})
MAVRELUND_ENUM_RAW(PluginRegistry::BlockerScope,
                   {PluginRegistry::BlockerScope::identity, "identity"},
                   {PluginRegistry::BlockerScope::direction, "direction"},
                   {PluginRegistry::BlockerScope::layout, "layout"},
                   {PluginRegistry::BlockerScope::lane, "lane"})
MAVRELUND_ENUM_RAW(PluginRegistry::BlockerDirection,
                   {PluginRegistry::BlockerDirection::aaxVST3, "aax<->vst3"},
                   {PluginRegistry::BlockerDirection::steinbergTarget, "*->steinberg"})
#define MAVRELUND_REGISTRY_REASON(name) \
    { PluginRegistry::BlockerReason::name, #name }
MAVRELUND_ENUM_RAW(
    PluginRegistry::BlockerReason, MAVRELUND_REGISTRY_REASON(noGenuineAAXOccurrence),
    MAVRELUND_REGISTRY_REASON(notInstalled), MAVRELUND_REGISTRY_REASON(noAAXInsertType),
    MAVRELUND_REGISTRY_REASON(formatVersionMismatch), MAVRELUND_REGISTRY_REASON(stateLawUnproven),
    MAVRELUND_REGISTRY_REASON(identityUnproven), MAVRELUND_REGISTRY_REASON(identityConflict),
    MAVRELUND_REGISTRY_REASON(identityAmbiguous), MAVRELUND_REGISTRY_REASON(noAAXCounterpart),
    MAVRELUND_REGISTRY_REASON(noChannelVariant), MAVRELUND_REGISTRY_REASON(noVariantData),
    MAVRELUND_REGISTRY_REASON(variantDisagreement), MAVRELUND_REGISTRY_REASON(notHarvested),
    MAVRELUND_REGISTRY_REASON(harvestNotOK), MAVRELUND_REGISTRY_REASON(busGeometryUnharvested),
    MAVRELUND_REGISTRY_REASON(sidechainBusDefaultActive),
    MAVRELUND_REGISTRY_REASON(eventBusUnharvested), MAVRELUND_REGISTRY_REASON(eventBusUnproven),
    MAVRELUND_REGISTRY_REASON(busGeometryUnproven),
    MAVRELUND_REGISTRY_REASON(parameterListUnproven), MAVRELUND_REGISTRY_REASON(bypassUnproven),
    MAVRELUND_REGISTRY_REASON(sameClassUnproven), MAVRELUND_REGISTRY_REASON(familyRegistryRow),
    MAVRELUND_REGISTRY_REASON(trackFormatBeyondSupported),
    MAVRELUND_REGISTRY_REASON(trackFormatUnsupported),
    MAVRELUND_REGISTRY_REASON(stemBytesUndetermined),
    MAVRELUND_REGISTRY_REASON(nativeTypeCollision), MAVRELUND_REGISTRY_REASON(stemUnproven),
    MAVRELUND_REGISTRY_REASON(sidechainUnproven))
#undef MAVRELUND_REGISTRY_REASON
MAVRELUND_ENUM_RAW(PluginRegistry::Evidence::Tier,
                   {PluginRegistry::Evidence::Tier::proven, "proven"},
                   {PluginRegistry::Evidence::Tier::genuine, "genuine"},
                   {PluginRegistry::Evidence::Tier::derivedLaw, "derivedLaw"},
                   {PluginRegistry::Evidence::Tier::claimed, "claimed"},
                   {PluginRegistry::Evidence::Tier::observed, "observed"})
MAVRELUND_ENUM_RAW(PluginRegistry::ReaperHostFact::Role,
                   {PluginRegistry::ReaperHostFact::Role::primary, "primary"},
                   {PluginRegistry::ReaperHostFact::Role::width, "width"},
                   {PluginRegistry::ReaperHostFact::Role::table, "table"})
MAVRELUND_ENUM_RAW(PluginRegistry::RelationKind,
                   {PluginRegistry::RelationKind::sameProduct, "sameProduct"},
                   {PluginRegistry::RelationKind::crossProduct, "crossProduct"},
                   {PluginRegistry::RelationKind::nativeSubstitute, "nativeSubstitute"},
                   {PluginRegistry::RelationKind::semanticCarrier, "semanticCarrier"},
                   {PluginRegistry::RelationKind::sameClass, "sameClass"},
                   {PluginRegistry::RelationKind::multiMonoWidth, "multiMonoWidth"})

}  // namespace mavrelund

// Hashing for the triples that key the AAX and Audio Unit indexes.
template <>
struct std::hash<mavrelund::PluginRegistry::AAXTriple> {
    std::size_t operator()(const mavrelund::PluginRegistry::AAXTriple& triple) const noexcept;
};
template <>
struct std::hash<mavrelund::PluginRegistry::AUTriple> {
    std::size_t operator()(const mavrelund::PluginRegistry::AUTriple& triple) const noexcept;
};
