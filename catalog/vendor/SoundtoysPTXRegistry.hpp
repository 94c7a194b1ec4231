#pragma once

#include "catalog/vendor/PTXAAXParameterDeclaration.hpp"
#include "platform/EnumRaw.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace mavrelund {

// The row and variant records of the Soundtoys Pro Tools registry: a plug-in decision
// carries the row by which it reads a source state or writes an AAX insert, and the variant
// it chose.
struct SoundtoysPTXRegistry {
    enum class VariantBlockReason { nativeTypeCollision, stemUnproven, sidechainUnproven };

    struct Parameter {
        std::uint32_t vst3ID = 0;
        std::int64_t vst3Index = 0;
        std::string aaxID;
    };

    struct Variant {
        std::string plugin;
        std::int64_t inputChannels = 0;
        std::int64_t outputChannels = 0;
        std::uint8_t sidechain = 0;
    };

    struct BlockedVariant {
        std::string plugin;
        std::int64_t inputChannels = 0;
        std::int64_t outputChannels = 0;
        VariantBlockReason reason = VariantBlockReason::stemUnproven;
    };

    struct Row {
        std::string componentClassID;
        std::string fxID;
        std::string manufacturer;
        std::string product;
        std::vector<Parameter> parameters;
        std::vector<PTXAAXParameterDeclaration> declarations;
        std::string declarationPlugin;
        std::vector<Variant> variants;
        std::vector<BlockedVariant> blockedVariants;
    };
};
MAVRELUND_ENUM_RAW(SoundtoysPTXRegistry::VariantBlockReason,
                   {SoundtoysPTXRegistry::VariantBlockReason::nativeTypeCollision,
                    "nativeTypeCollision"},
                   {SoundtoysPTXRegistry::VariantBlockReason::stemUnproven, "stemUnproven"},
                   {SoundtoysPTXRegistry::VariantBlockReason::sidechainUnproven,
                    "sidechainUnproven"})

}  // namespace mavrelund
