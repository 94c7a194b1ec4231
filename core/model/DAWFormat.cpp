#include "core/model/DAWFormat.hpp"

#include "core/messages/UserMessageTarget.hpp"

#include <algorithm>

namespace mavrelund {

std::optional<DAWFormat> fromRawIgnoringCase(std::string_view text) {
    // The raw texts are ASCII and no other letter lower-cases to one of theirs, so ASCII
    // lower-casing decides the match as full lower-casing would.
    auto lowered = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (const DAWFormat format : allCases<DAWFormat>()) {
        const std::string_view raw = toRaw(format);
        if (raw.size() == text.size() &&
            std::equal(raw.begin(), raw.end(), text.begin(),
                       [&](char r, char t) { return r == lowered(t); }))
            return format;
    }
    return std::nullopt;
}

std::string_view upperCaseCode(DAWFormat format) {
    switch (format) {
        case DAWFormat::ptx:
            return "PTX";
        case DAWFormat::rpp:
            return "RPP";
        case DAWFormat::cpr:
            return "CPR";
        case DAWFormat::npr:
            return "NPR";
    }
    return {};
}

bool isSteinberg(DAWFormat format) {
    return format == DAWFormat::cpr || format == DAWFormat::npr;
}

UserMessageTarget messageTarget(DAWFormat format) {
    switch (format) {
        case DAWFormat::ptx:
            return UserMessageTarget::proTools;
        case DAWFormat::rpp:
            return UserMessageTarget::reaper;
        case DAWFormat::cpr:
            return UserMessageTarget::cubase;
        case DAWFormat::npr:
            return UserMessageTarget::nuendo;
    }
    return UserMessageTarget::proTools;
}

DAWFormat formatOf(UserMessageTarget target) {
    switch (target) {
        case UserMessageTarget::proTools:
            return DAWFormat::ptx;
        case UserMessageTarget::reaper:
            return DAWFormat::rpp;
        case UserMessageTarget::cubase:
            return DAWFormat::cpr;
        case UserMessageTarget::nuendo:
            return DAWFormat::npr;
    }
    return DAWFormat::rpp;
}

}  // namespace mavrelund
