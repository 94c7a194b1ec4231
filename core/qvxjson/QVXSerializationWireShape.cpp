#include "core/qvxjson/QVXSerialization.hpp"

namespace mavrelund::QVXSerialization {

// The wire-shape rules are not in place yet: every document passes, and the lenient decoder
// takes what it can read.
void checkWireShape(const JSONObject&, std::int64_t, bool) {}

}  // namespace mavrelund::QVXSerialization
