#pragma once

#include "platform/Bytes.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace mavrelund {

// One plug-in insert of a source session as the decision laws and the target writers see
// it: which plug-in it is, where it sits, how the source routed it and which automation
// lanes it carries. Nothing here validates the fields.
struct PluginOccurrence {
    // The AAX maker row of an insert.
    struct MakerRow {
        std::string manufacturer;
        std::string product;
        std::string plugin;
        std::int64_t input = 0;
        std::int64_t output = 0;
        std::uint8_t inputStemHeader = 0;
        std::uint8_t outputStemHeader = 0;
        // Absent and present-but-empty differ.
        std::optional<std::vector<std::uint8_t>> stemBlock;

        bool operator==(const MakerRow&) const = default;
    };

    // Which plug-in this is, as observed in the source. It has no equality of its own.
    struct Identity {
        struct AAX {
            // Four-character AAX codes; all three may be absent.
            std::optional<std::string> manufacturer;
            std::optional<std::string> product;
            std::optional<std::string> plugin;
            std::optional<MakerRow> makerRow;
            // The number of mono instances of a multi-mono insert.
            std::optional<std::int64_t> multiMonoChannels;
        };
        struct VST3 {
            std::string componentClassID;
            // The shell sub-component the class hosts.
            std::optional<std::string> pluginSubComp;
        };
        struct VST2 {
            std::uint32_t nativeID = 0;
        };
        struct AU {
            std::string type;
            std::string subtype;
            std::string manufacturer;
        };
        // The VST3 class as a Cubase/Nuendo project records it.
        struct SteinbergVST3 {
            std::string identifier;
            std::optional<std::int64_t> busInput;
            std::optional<std::int64_t> busOutput;
            std::optional<bool> componentBypass;
            std::optional<std::string> wavesSubComp;
        };
        // The source gave no plug-in identity.
        struct Unobserved {};

        using Value = std::variant<AAX, VST3, VST2, AU, SteinbergVST3, Unobserved>;
        Value value = Unobserved{};

        Identity() = default;
        template <class Case>
        requires std::is_constructible_v<Value, Case&&> &&
            (!std::is_same_v<std::remove_cvref_t<Case>, Identity>)Identity(Case&& identityCase)
            : value(std::forward<Case>(identityCase)) {}

        template <class Case>
        bool is() const {
            return std::holds_alternative<Case>(value);
        }
        template <class Case>
        const Case* as() const {
            return std::get_if<Case>(&value);
        }
    };

    // One automation lane of the insert.
    struct Lane {
        std::string id;
        std::int64_t index = 0;
        std::string label;
        bool continuous = false;
        std::int64_t rawPoints = 0;
        std::int64_t lanePoints = 0;
        std::optional<Bytes> opaqueID;
        // `id` holds an AAX registration index rather than a native identifier.
        bool idIsRegistrationIndex = false;

        bool operator==(const Lane&) const = default;
    };

    enum class TrackKind { audio, aux, routingFolder, instrument, other };

    Identity identity;
    // From a REAPER project in REAPER's own form.
    bool reaperDialect = false;
    std::int64_t trackOrdinal = 0;
    TrackKind trackKind = TrackKind::audio;
    bool masterBus = false;
    bool masterBusTargetRackAvailable = true;
    bool targetOwnerAvailable = true;
    std::string trackFormat = "mono";
    std::optional<std::string> trackFormatRaw;
    bool trackHasDualPan = false;
    std::int64_t slot = 0;
    bool offline = false;
    bool bypassed = false;
    bool postFader = false;
    bool rackBypassSet = false;
    bool sourceInsertRoutingUnqualified = false;
    bool sourceInsertRoutingMonoIdentity = false;
    bool sourceInsertRoutingStereoMonoInput = false;
    bool sourceInsertRoutingStereoIdentity = false;
    bool sourceInsertRoutingMonoInputAlias = false;
    std::optional<std::int64_t> channelContext;
    bool multiMonoUnlinked = false;
    bool routedSidechain = false;
    bool postInsertSurroundPan = false;
    bool routedSidechainKey = false;
    std::vector<Lane> lanes;

    PluginOccurrence() = default;
    // An occurrence of `identity` with every other field at its default.
    explicit PluginOccurrence(Identity identity) : identity(std::move(identity)) {}
};
MAVRELUND_FIELDS(PluginOccurrence::MakerRow, manufacturer, product, plugin, input, output,
                 inputStemHeader, outputStemHeader, stemBlock)
MAVRELUND_FIELDS(PluginOccurrence::Lane, id, index, label, continuous, rawPoints, lanePoints,
                 opaqueID, idIsRegistrationIndex)
MAVRELUND_FIELDS(PluginOccurrence, identity, reaperDialect, trackOrdinal, trackKind, masterBus,
                 masterBusTargetRackAvailable, targetOwnerAvailable, trackFormat, trackFormatRaw,
                 trackHasDualPan, slot, offline, bypassed, postFader, rackBypassSet,
                 sourceInsertRoutingUnqualified, sourceInsertRoutingMonoIdentity,
                 sourceInsertRoutingStereoMonoInput, sourceInsertRoutingStereoIdentity,
                 sourceInsertRoutingMonoInputAlias, channelContext, multiMonoUnlinked,
                 routedSidechain, postInsertSurroundPan, routedSidechainKey, lanes)

}  // namespace mavrelund
