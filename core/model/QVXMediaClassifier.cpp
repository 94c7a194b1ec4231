#include "core/model/QVXMediaClassifier.hpp"

#include "core/files/PortableFilePath.hpp"
#include "platform/text/TextCase.hpp"

namespace mavrelund::QVXMediaClassifier {
namespace {

using ExtensionSet = std::set<std::string, std::less<>>;

}  // namespace

const ExtensionSet& audioExtensions() {
    static const ExtensionSet set = {"wav",  "bwf",  "rf64", "w64", "caf", "aif", "aiff", "aifc",
                                     "opus", "flac", "ogg",  "wv",  "mp3", "m4a", "aac"};
    return set;
}

const ExtensionSet& videoExtensions() {
    static const ExtensionSet set = {"mov", "mp4", "avi", "mkv", "m4v"};
    return set;
}

const ExtensionSet& containerExtensions() {
    static const ExtensionSet set = {"mxf"};
    return set;
}

const ExtensionSet& mediaExtensions() {
    static const ExtensionSet set = [] {
        ExtensionSet all = audioExtensions();
        all.insert(videoExtensions().begin(), videoExtensions().end());
        all.insert(containerExtensions().begin(), containerExtensions().end());
        return all;
    }();
    return set;
}

std::string fileExtension(std::string_view path) {
    const std::string component = PortableFilePath::lastComponentAnySeparator(path);
    const std::size_t dot = component.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return {};
    return Text::lowercased(std::string_view(component).substr(dot + 1));
}

bool isMediaPath(std::string_view path) {
    return mediaExtensions().contains(fileExtension(path));
}

QVXMediaKind kind(std::string_view path, QVXMediaKind declared, QVXMediaKind fallback) {
    if (declared != QVXMediaKind::unknown)
        return declared;
    if (fallback != QVXMediaKind::unknown)
        return fallback;
    const std::string extension = fileExtension(path);
    if (audioExtensions().contains(extension))
        return QVXMediaKind::audio;
    if (videoExtensions().contains(extension))
        return QVXMediaKind::video;
    return QVXMediaKind::unknown;
}

}  // namespace mavrelund::QVXMediaClassifier
