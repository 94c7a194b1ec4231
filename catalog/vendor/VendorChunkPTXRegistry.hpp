#pragma once

#include "catalog/vendor/PTXAAXParameterDeclaration.hpp"
#include "platform/EnumRaw.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace mavrelund {

// The row, variant and relation-law records of the vendor-chunk Pro Tools registry: a
// plug-in decision carries the row by which it reads a source state or writes an AAX insert
// or a Cubase/Nuendo state, and the variant it chose; a lane decision carries the relation
// law of its parameter.
struct VendorChunkPTXRegistry {
    enum class Family {
        juce,
        equilibrium,
        indoor,
        gullfoss,
        fabfilter,
        softube,
        cedar,
        melda,
        sonnox,
        slapper,
        izotope,
        mcdsp,
        tbpro,
    };

    enum class VariantBlockReason {
        trackFormatBeyondSupported,
        trackFormatUnsupported,
        stemBytesUndetermined,
    };

    // How a vendor-chunk parameter value maps to its VST3 value.
    struct RelationLaw {
        struct IndexMap {
            std::vector<std::int64_t> indices;
            bool operator==(const IndexMap&) const = default;
        };
        struct StepRescale {
            std::int64_t vst3Steps = 0;
            std::map<std::int64_t, std::int64_t> hostRaw;
            bool operator==(const StepRescale&) const = default;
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

        std::variant<IndexMap, StepRescale, Identity, Pad202, Ratio16, Ratio1000, Trim18to20,
                     FloatSignificand>
            value = Identity{};

        bool operator==(const RelationLaw&) const = default;
    };

    struct Variant {
        struct Stem {
            std::uint8_t inputHeader = 0;
            std::uint8_t outputHeader = 0;
            // The channel format the variant is for.
            std::string format;
        };
        struct Blocked {
            std::string format;
            VariantBlockReason reason = VariantBlockReason::trackFormatUnsupported;
        };

        // The AAX plug-in type.
        std::string plugin;
        std::int64_t inputChannels = 0;
        std::int64_t outputChannels = 0;
        std::uint8_t sidechain = 0;
        std::string effectName;
        std::string effectID;
        std::optional<Stem> stem;
        std::optional<Blocked> blocked;
    };

    struct Row {
        std::string componentClassID;
        Family family = Family::juce;
        std::string manufacturer;
        std::string product;
        std::vector<Variant> variants;
        // AAX plug-in texts that may be targets.
        std::optional<std::set<std::string>> targetPlugins;
        std::vector<std::int64_t> vst3Widths;
    };
};
MAVRELUND_ENUM_RAW(VendorChunkPTXRegistry::Family, {VendorChunkPTXRegistry::Family::juce, "juce"},
                   {VendorChunkPTXRegistry::Family::equilibrium, "equilibrium"},
                   {VendorChunkPTXRegistry::Family::indoor, "indoor"},
                   {VendorChunkPTXRegistry::Family::gullfoss, "gullfoss"},
                   {VendorChunkPTXRegistry::Family::fabfilter, "fabfilter"},
                   {VendorChunkPTXRegistry::Family::softube, "softube"},
                   {VendorChunkPTXRegistry::Family::cedar, "cedar"},
                   {VendorChunkPTXRegistry::Family::melda, "melda"},
                   {VendorChunkPTXRegistry::Family::sonnox, "sonnox"},
                   {VendorChunkPTXRegistry::Family::slapper, "slapper"},
                   {VendorChunkPTXRegistry::Family::izotope, "izotope"},
                   {VendorChunkPTXRegistry::Family::mcdsp, "mcdsp"},
                   {VendorChunkPTXRegistry::Family::tbpro, "tbpro"})
MAVRELUND_ENUM_RAW(VendorChunkPTXRegistry::VariantBlockReason,
                   {VendorChunkPTXRegistry::VariantBlockReason::trackFormatBeyondSupported,
                    "trackFormatBeyondSupported"},
                   {VendorChunkPTXRegistry::VariantBlockReason::trackFormatUnsupported,
                    "trackFormatUnsupported"},
                   {VendorChunkPTXRegistry::VariantBlockReason::stemBytesUndetermined,
                    "stemBytesUndetermined"})

}  // namespace mavrelund
