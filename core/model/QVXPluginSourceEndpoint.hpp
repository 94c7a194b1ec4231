#pragma once

#include "platform/FieldList.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace mavrelund {

// A plug-in's catalogue endpoint as a reader observed it in the source session: which
// interface and identity, which version and channel layout, and digests that prove what
// was read. Equality is field by field; the evidence list compares in order.
struct QVXPluginSourceEndpoint {
    struct Version {
        // Numeric components, most significant first.
        std::vector<std::uint32_t> semantic;
        // The version text exactly as the source writes it.
        std::string raw;

        bool operator==(const Version&) const = default;
    };

    struct Layout {
        std::string identifier;
        std::int64_t mainInputChannels = 0;
        std::int64_t mainOutputChannels = 0;
        // One channel count per auxiliary bus.
        std::vector<std::int64_t> auxiliaryInputChannels;
        std::vector<std::int64_t> auxiliaryOutputChannels;

        bool operator==(const Layout&) const = default;
    };

    struct Evidence {
        // What was digested.
        std::string kind;
        // 64 lower-case hexadecimal characters.
        std::string sha256;

        bool operator==(const Evidence&) const = default;
    };

    std::string api;
    std::string nativeIdentity;
    std::string vendorIdentity;
    Version version;
    Layout layout;
    std::vector<Evidence> evidence;

    bool operator==(const QVXPluginSourceEndpoint&) const = default;
};
MAVRELUND_FIELDS(QVXPluginSourceEndpoint::Version, semantic, raw)
MAVRELUND_FIELDS(QVXPluginSourceEndpoint::Layout, identifier, mainInputChannels, mainOutputChannels,
                 auxiliaryInputChannels, auxiliaryOutputChannels)
MAVRELUND_FIELDS(QVXPluginSourceEndpoint::Evidence, kind, sha256)
MAVRELUND_FIELDS(QVXPluginSourceEndpoint, api, nativeIdentity, vendorIdentity, version, layout,
                 evidence)

}  // namespace mavrelund
