#pragma once

#include "core/model/QVXMediaKind.hpp"

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace mavrelund {

// Tells audio from video by the extension of a file name. The extension sets are built once
// and shared; they hold lower-case extensions without the dot.
namespace QVXMediaClassifier {

const std::set<std::string, std::less<>>& audioExtensions();
const std::set<std::string, std::less<>>& videoExtensions();
// Files whose kind depends on their content ("mxf").
const std::set<std::string, std::less<>>& containerExtensions();
// The union of the three sets above.
const std::set<std::string, std::less<>>& mediaExtensions();

// The lower-cased extension of the path's last component: the text after its last dot,
// empty when it has none. A name that begins with its only dot has no extension. Only ASCII
// letters are lower-cased; every member of the sets is ASCII.
std::string fileExtension(std::string_view path);
bool isMediaPath(std::string_view path);
// `declared` unless unknown, else `fallback` unless unknown, else audio or video by the
// path's extension, else unknown.
QVXMediaKind kind(std::string_view path, QVXMediaKind declared = QVXMediaKind::unknown,
                  QVXMediaKind fallback = QVXMediaKind::unknown);

}  // namespace QVXMediaClassifier

}  // namespace mavrelund
