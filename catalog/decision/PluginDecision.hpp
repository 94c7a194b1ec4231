#pragma once

#include "catalog/decision/PluginLaneDecision.hpp"
#include "catalog/decision/PluginLegacyDefect.hpp"
#include "catalog/decision/PluginReason.hpp"
#include "catalog/mappings/PluginResolvedParameter.hpp"
#include "catalog/vendor/BrainworxPTXRegistry.hpp"
#include "catalog/vendor/FabFilterAUStateAdapter.hpp"
#include "catalog/vendor/FabFilterSaturnPTXRegistry.hpp"
#include "catalog/vendor/NativeAPIStateBridge.hpp"
#include "catalog/vendor/SoundtoysPTXRegistry.hpp"
#include "catalog/vendor/VendorChunkPTXRegistry.hpp"
#include "catalog/vendor/WavesPTXRegistry.hpp"
#include "platform/EnumRaw.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace mavrelund {

// The answer for one plug-in occurrence in one direction: whether and as what the plug-in
// is written, by which laws its state is read and written, how bypass, activation, buses
// and side-chain are carried, what happens to each automation lane, and what explains the
// outcome. Built by the decision laws, consumed by every target writer. It has no equality
// of its own.
struct PluginDecision {
    using LaneDecision = PluginLaneDecision;
    using LanePlan = PluginLanePlan;
    using AAXLanePlan = PluginAAXLanePlan;

    // What happens to the occurrence in the target.
    struct Placement {
        // Write the plug-in named `target`.
        struct Write {
            std::string target;
            bool operator==(const Write&) const = default;
        };
        struct Refuse {
            PluginReason reason = PluginReason::pluginTransferUnsupported;
            bool operator==(const Refuse&) const = default;
        };
        // Carry the plug-in through as it is.
        struct Passthrough {
            bool operator==(const Passthrough&) const = default;
        };
        // No route exists for this occurrence in this direction.
        struct NoRoute {
            bool operator==(const NoRoute&) const = default;
        };

        using Value = std::variant<Write, Refuse, Passthrough, NoRoute>;
        Value value = NoRoute{};

        Placement() = default;
        template <class Case>
        requires std::is_constructible_v<Value, Case&&> &&
            (!std::is_same_v<std::remove_cvref_t<Case>, Placement>)Placement(Case&& placementCase)
            : value(std::forward<Case>(placementCase)) {}

        template <class Case>
        bool is() const {
            return std::holds_alternative<Case>(value);
        }
        template <class Case>
        const Case* as() const {
            return std::get_if<Case>(&value);
        }

        // On for `write` and `passthrough`.
        bool placesPlugin() const;
        // The reason of a `refuse` placement; none for the other cases.
        std::optional<PluginReason> refusalReason() const;

        bool operator==(const Placement&) const = default;
    };

    // The law that reads the source state.
    enum class SourceLaw {
        aaxInverseWaves,
        aaxInverseVendorChunk,
        aaxInverseSaturn,
        aaxInverseBrainworx,
        aaxInverseSoundtoys,
        reaperVST3,
        auReframe,
        nativeReframe,
        steinbergVST3,
        verbatim,
    };

    // The law that writes the target state.
    enum class TargetLaw {
        reaperHost,
        steinbergWaves,
        steinbergVendorChunk,
        steinbergSaturn,
        steinbergSoundtoys,
        steinbergBrainworx,
        steinbergSameClass,
        aaxWaves,
        aaxVendorChunk,
        aaxSaturn,
        aaxBrainworx,
        aaxSoundtoys,
        verbatim,
    };

    // The registry row by which the source state is read. No equality.
    struct SourceRow {
        struct Waves {
            WavesPTXRegistry::Row row;
        };
        struct WavesMultiMono {
            WavesPTXRegistry::Row source;
            WavesPTXRegistry::Row target;
        };
        struct VendorChunk {
            VendorChunkPTXRegistry::Row row;
            VendorChunkPTXRegistry::Variant variant;
        };
        struct Saturn {
            FabFilterSaturnPTXRegistry::Row row;
            FabFilterSaturnPTXRegistry::Variant variant;
        };
        struct Brainworx {
            BrainworxPTXRegistry::Row row;
            BrainworxPTXRegistry::Variant variant;
        };
        struct Soundtoys {
            SoundtoysPTXRegistry::Row row;
            SoundtoysPTXRegistry::Variant variant;
        };
        struct AUReframe {
            FabFilterAUStateAdapter::Row row;
        };
        struct NativeReframe {
            NativeAPIStateBridge::Row row;
        };
        struct Steinberg {};

        using Value = std::variant<Waves, WavesMultiMono, VendorChunk, Saturn, Brainworx, Soundtoys,
                                   AUReframe, NativeReframe, Steinberg>;
        Value value = Steinberg{};

        SourceRow() = default;
        template <class Case>
        requires std::is_constructible_v<Value, Case&&> &&
            (!std::is_same_v<std::remove_cvref_t<Case>, SourceRow>)SourceRow(Case&& rowCase)
            : value(std::forward<Case>(rowCase)) {}
    };

    // The Pro Tools registry row to write the AAX insert with. No equality.
    struct ProToolsRow {
        struct Waves {
            WavesPTXRegistry::Row row;
        };
        struct VendorChunk {
            VendorChunkPTXRegistry::Row row;
        };
        struct Saturn {
            FabFilterSaturnPTXRegistry::Row row;
        };
        struct Brainworx {
            BrainworxPTXRegistry::Row row;
        };
        struct Soundtoys {
            SoundtoysPTXRegistry::Row row;
        };

        using Value = std::variant<Waves, VendorChunk, Saturn, Brainworx, Soundtoys>;
        Value value;

        ProToolsRow() = default;
        template <class Case>
        requires std::is_constructible_v<Value, Case&&> &&
            (!std::is_same_v<std::remove_cvref_t<Case>, ProToolsRow>)ProToolsRow(Case&& rowCase)
            : value(std::forward<Case>(rowCase)) {}
    };

    // The Cubase/Nuendo class and state law to write. No equality.
    struct SteinbergClass {
        struct StateLaw {
            struct WavesXPst {
                std::string pluginSubComp;
            };
            struct SoundtoysFXB {
                std::string fxID;
            };
            struct VendorChunk {
                VendorChunkPTXRegistry::Row row;
            };
            struct FabfilterSaturn {
                FabFilterSaturnPTXRegistry::Row row;
            };
            struct BrainworxBXCk {};
            // The state of the same class is written unchanged.
            struct SameClass {};

            using Value = std::variant<WavesXPst, SoundtoysFXB, VendorChunk, FabfilterSaturn,
                                       BrainworxBXCk, SameClass>;
            Value value = SameClass{};

            StateLaw() = default;
            template <class Case>
            requires std::is_constructible_v<Value, Case&&> &&
                (!std::is_same_v<std::remove_cvref_t<Case>, StateLaw>)StateLaw(Case&& lawCase)
                : value(std::forward<Case>(lawCase)) {}
        };

        std::string componentClassID;
        StateLaw stateLaw;
        // The track formats that the plug-in state itself declares.
        std::map<std::string, std::string> stateTrackFormats;
    };

    // Facts of the VST3 class the conversion passes through.
    struct HubFacts {
        std::string componentClassID;
        std::optional<std::string> pluginSubComp;
        std::optional<std::int64_t> parameterCount;
        std::optional<std::int64_t> input;
        std::optional<std::int64_t> output;
        std::optional<std::string> displayName;
        // The class's parameters are addressed in registration order.
        bool registrationOrder = false;

        bool operator==(const HubFacts&) const = default;
    };

    // The REAPER host facts used to write the plug-in line.
    struct ReaperHost {
        std::string hostLine;
        std::uint32_t id = 0;
        std::vector<std::uint64_t> pinsIn;
        std::vector<std::uint64_t> pinsOut;
        std::uint32_t flags = 0;
        std::uint8_t requestedWidth = 0;

        bool operator==(const ReaperHost&) const = default;
    };

    // A change of the owning track's format that the plug-in chain needs, and the reason to
    // report when the track cannot take it.
    struct TrackProjection {
        std::string format;
        PluginReason failure = PluginReason::trackWidthConflict;

        bool operator==(const TrackProjection&) const = default;
    };

    // How the bypass state is carried.
    struct BypassDecision {
        // The target parameter that carries the bypass.
        struct Parameter {
            std::uint32_t parameterID = 0;
            bool operator==(const Parameter&) const = default;
        };
        struct Host {
            bool operator==(const Host&) const = default;
        };
        // The plug-in state carries it.
        struct ComponentCarried {
            bool operator==(const ComponentCarried&) const = default;
        };
        struct None {
            bool operator==(const None&) const = default;
        };

        using Value = std::variant<Parameter, Host, ComponentCarried, None>;
        Value value = None{};

        BypassDecision() = default;
        template <class Case>
        requires std::is_constructible_v<Value, Case&&> &&
            (!std::is_same_v<std::remove_cvref_t<Case>, BypassDecision>)
                BypassDecision(Case&& bypassCase)
            : value(std::forward<Case>(bypassCase)) {}

        bool operator==(const BypassDecision&) const = default;
    };

    enum class Activation { active, inactive };

    // The bus layout of the target plug-in, in channel counts.
    struct BusDecision {
        std::optional<std::int64_t> mainInput;
        std::optional<std::int64_t> mainOutput;
        std::optional<std::int64_t> sidechain;
        // A MIDI event input is needed.
        bool eventInput = false;
        std::vector<std::int64_t> auxInputs;
        std::vector<std::int64_t> auxOutputs;

        bool operator==(const BusDecision&) const = default;
    };

    // How a side-chain input is carried.
    struct SidechainDecision {
        // A side-chain bus of that width exists but nothing is routed to it.
        struct Unrouted {
            std::int64_t channels = 0;
            bool operator==(const Unrouted&) const = default;
        };
        struct Routed {
            std::optional<std::int64_t> channels;
            bool operator==(const Routed&) const = default;
        };
        struct None {
            bool operator==(const None&) const = default;
        };

        using Value = std::variant<Unrouted, Routed, None>;
        Value value = None{};

        SidechainDecision() = default;
        template <class Case>
        requires std::is_constructible_v<Value, Case&&> &&
            (!std::is_same_v<std::remove_cvref_t<Case>, SidechainDecision>)
                SidechainDecision(Case&& sidechainCase)
            : value(std::forward<Case>(sidechainCase)) {}

        bool operator==(const SidechainDecision&) const = default;
    };

    // Where the decision's knowledge comes from.
    enum class Provenance { official };

    // What the decision carries of the plug-in.
    struct Capability {
        bool identity = false;
        bool staticState = false;
        bool automation = false;

        bool operator==(const Capability&) const = default;
    };

    // A reason reported for a single lane.
    struct ParameterNotice {
        std::string label;
        PluginReason reason = PluginReason::laneLawUnproven;

        bool operator==(const ParameterNotice&) const = default;
    };

    // A lane's label with its decision.
    struct LaneEntry {
        std::string label;
        LaneDecision decision;

        bool operator==(const LaneEntry&) const = default;
    };

    Placement placement;
    std::optional<SourceLaw> sourceLeg;
    std::optional<TargetLaw> targetLeg;
    // The class name of the plug-in written in the target.
    std::optional<std::string> targetName;
    std::optional<BypassDecision> bypass;
    // The written plug-in carries the source's bypass through its bypass parameter.
    bool hostBypassed = false;
    // The insert rack holding the plug-in is written bypassed.
    bool rackBypass = false;
    Activation activation = Activation::active;
    std::optional<BusDecision> buses;
    SidechainDecision sidechain;
    Provenance provenance = Provenance::official;
    // In lane order.
    std::vector<LaneEntry> lanes;
    // As the hub made them, before a target law replaced or added any in `lanes`.
    std::vector<LaneEntry> sourceLanes;
    std::optional<SourceRow> sourceRow;
    std::optional<HubFacts> hub;
    std::optional<ReaperHost> reaperHost;
    // The official refusal reason that a local mapping stepped in for.
    std::optional<PluginReason> localOfficialReason;
    // Reported to the user without blocking the plug-in.
    std::vector<PluginReason> notices;
    std::vector<ParameterNotice> parameterNotices;
    std::optional<TrackProjection> projection;
    std::optional<SteinbergClass> steinberg;
    std::optional<ProToolsRow> proTools;
    // Keyed as the custom mapping resolver keys them.
    std::map<std::string, PluginResolvedParameter> customLanes;
    std::optional<std::string> refusalDetail;
    // Made for the whole insert chain of the owning track.
    bool trackRefusal = false;
    std::vector<std::string> customInvalid;
    // Reasons whose outcome depends on the plug-in's actual state or values.
    std::set<PluginReason> stateDependent;
    // A local mapping may serve this occurrence instead of the official decision.
    bool localEligible = false;
    std::vector<PluginLegacyDefect> legacy;
    // Fixed-wording lines that explain how the decision was reached.
    std::vector<std::string> trace;

    PluginDecision() = default;
    // A decision with `placement` and every other field empty.
    explicit PluginDecision(Placement placement) : placement(std::move(placement)) {}

    // Nothing for a refusal or no route; otherwise identity and static state, and
    // automation when some lane is neither refused nor left out.
    Capability capability() const;
};
MAVRELUND_ENUM_RAW(PluginDecision::SourceLaw,
                   {PluginDecision::SourceLaw::aaxInverseWaves, "aaxInverseWaves"},
                   {PluginDecision::SourceLaw::aaxInverseVendorChunk, "aaxInverseVendorChunk"},
                   {PluginDecision::SourceLaw::aaxInverseSaturn, "aaxInverseSaturn"},
                   {PluginDecision::SourceLaw::aaxInverseBrainworx, "aaxInverseBrainworx"},
                   {PluginDecision::SourceLaw::aaxInverseSoundtoys, "aaxInverseSoundtoys"},
                   {PluginDecision::SourceLaw::reaperVST3, "reaperVST3"},
                   {PluginDecision::SourceLaw::auReframe, "auReframe"},
                   {PluginDecision::SourceLaw::nativeReframe, "nativeReframe"},
                   {PluginDecision::SourceLaw::steinbergVST3, "steinbergVST3"},
                   {PluginDecision::SourceLaw::verbatim, "verbatim"})
MAVRELUND_ENUM_RAW(PluginDecision::TargetLaw, {PluginDecision::TargetLaw::reaperHost, "reaperHost"},
                   {PluginDecision::TargetLaw::steinbergWaves, "steinbergWaves"},
                   {PluginDecision::TargetLaw::steinbergVendorChunk, "steinbergVendorChunk"},
                   {PluginDecision::TargetLaw::steinbergSaturn, "steinbergSaturn"},
                   {PluginDecision::TargetLaw::steinbergSoundtoys, "steinbergSoundtoys"},
                   {PluginDecision::TargetLaw::steinbergBrainworx, "steinbergBrainworx"},
                   {PluginDecision::TargetLaw::steinbergSameClass, "steinbergSameClass"},
                   {PluginDecision::TargetLaw::aaxWaves, "aaxWaves"},
                   {PluginDecision::TargetLaw::aaxVendorChunk, "aaxVendorChunk"},
                   {PluginDecision::TargetLaw::aaxSaturn, "aaxSaturn"},
                   {PluginDecision::TargetLaw::aaxBrainworx, "aaxBrainworx"},
                   {PluginDecision::TargetLaw::aaxSoundtoys, "aaxSoundtoys"},
                   {PluginDecision::TargetLaw::verbatim, "verbatim"})
MAVRELUND_ENUM_RAW(PluginDecision::Activation, {PluginDecision::Activation::active, "active"},
                   {PluginDecision::Activation::inactive, "inactive"})
MAVRELUND_ENUM_RAW(PluginDecision::Provenance, {PluginDecision::Provenance::official, "official"})
MAVRELUND_FIELDS(PluginDecision::SteinbergClass, componentClassID, stateLaw, stateTrackFormats)
MAVRELUND_FIELDS(PluginDecision::HubFacts, componentClassID, pluginSubComp, parameterCount, input,
                 output, displayName, registrationOrder)
MAVRELUND_FIELDS(PluginDecision::ReaperHost, hostLine, id, pinsIn, pinsOut, flags, requestedWidth)
MAVRELUND_FIELDS(PluginDecision::TrackProjection, format, failure)
MAVRELUND_FIELDS(PluginDecision::BusDecision, mainInput, mainOutput, sidechain, eventInput,
                 auxInputs, auxOutputs)
MAVRELUND_FIELDS(PluginDecision::Capability, identity, staticState, automation)
MAVRELUND_FIELDS(PluginDecision::ParameterNotice, label, reason)
MAVRELUND_FIELDS(PluginDecision::LaneEntry, label, decision)
MAVRELUND_FIELDS(PluginDecision, placement, sourceLeg, targetLeg, targetName, bypass, hostBypassed,
                 rackBypass, activation, buses, sidechain, provenance, lanes, sourceLanes,
                 sourceRow, hub, reaperHost, localOfficialReason, notices, parameterNotices,
                 projection, steinberg, proTools, customLanes, refusalDetail, trackRefusal,
                 customInvalid, stateDependent, localEligible, legacy, trace)

}  // namespace mavrelund
