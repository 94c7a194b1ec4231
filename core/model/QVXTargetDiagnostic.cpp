#include "core/model/QVXTargetDiagnostic.hpp"

#include <algorithm>

namespace mavrelund {

bool QVXTargetDiagnostic::containsFatal(const std::vector<QVXTargetDiagnostic>& diagnostics) {
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const QVXTargetDiagnostic& diagnostic) {
                           return diagnostic.severity == Severity::fatal;
                       });
}

}  // namespace mavrelund
