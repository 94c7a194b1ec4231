#include "core/model/QVXSessionFormat.hpp"

#include "core/model/QVXSession.hpp"

namespace mavrelund {

std::optional<DAWFormat> sessionFormat(const QVXSession& session) {
    if (session.sourceFormat)
        return fromRawIgnoringCase(*session.sourceFormat);
    if (session.sourceContainer)
        return fromRawIgnoringCase(*session.sourceContainer);
    return std::nullopt;
}

std::optional<DAWFormat> exactSourceFormat(const QVXSession& session) {
    if (!session.sourceFormat)
        return std::nullopt;
    return fromRaw<DAWFormat>(*session.sourceFormat);
}

}  // namespace mavrelund
