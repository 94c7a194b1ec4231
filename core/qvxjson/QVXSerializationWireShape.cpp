#include "core/qvxjson/QVXSerialization.hpp"

#include "core/qvxshape/QVXWireShape.hpp"

namespace mavrelund::QVXSerialization {

void checkWireShape(const JSONObject& session, std::int64_t version, bool checkFolderTree) {
    QVXWireShape::checkWireShape(session, version, checkFolderTree);
}

}  // namespace mavrelund::QVXSerialization
