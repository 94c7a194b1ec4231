#pragma once

#include <optional>

namespace mavrelund {

struct QVXSession;

// The depth of a depthDB pan law; writing none clears the pan law.
std::optional<double> panLawDepthDB(const QVXSession& session);
void setPanLawDepthDB(QVXSession& session, std::optional<double> depth);

}  // namespace mavrelund
