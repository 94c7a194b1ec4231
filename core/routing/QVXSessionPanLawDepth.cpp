#include "core/routing/QVXSessionPanLawDepth.hpp"

#include "core/model/QVXSession.hpp"

namespace mavrelund {

std::optional<double> panLawDepthDB(const QVXSession& session) {
    if (session.panLaw && session.panLaw->kind == QVXSessionPanLaw::Kind::depthDB)
        return session.panLaw->depth;
    return std::nullopt;
}

void setPanLawDepthDB(QVXSession& session, std::optional<double> depth) {
    if (depth)
        session.panLaw = QVXSessionPanLaw::depthDB(*depth);
    else
        session.panLaw.reset();
}

}  // namespace mavrelund
