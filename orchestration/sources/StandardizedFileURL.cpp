#include "orchestration/sources/StandardizedFileURL.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {

namespace {

// Whether the text has a ".", ".." or empty component or a trailing separator: most paths
// have none and are taken as they are.
bool needsWork(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        const std::size_t length = end - start;
        if (length == 0 && start != 0)
            return true;  // "//" or a trailing "/"
        if ((length == 1 && text[start] == '.') ||
            (length == 2 && text[start] == '.' && text[start + 1] == '.')) {
            return true;
        }
        start = end + 1;
    }
    return !text.empty() && text.size() > 1 && text.back() == '/';
}

}  // namespace

std::filesystem::path standardizedFileURL(const std::filesystem::path& url) {
    const std::string& text = url.native();
    if (!needsWork(text))
        return url;
    const bool absolute = !text.empty() && text.front() == '/';
    std::vector<std::string_view> kept;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view component(text.data() + start, end - start);
        start = end + 1;
        if (component.empty() || component == ".")
            continue;
        if (component == "..") {
            if (!kept.empty() && kept.back() != "..") {
                kept.pop_back();
                continue;
            }
            if (absolute)
                continue;  // nothing above the root
        }
        kept.push_back(component);
    }
    if (!absolute && kept.empty())
        return std::filesystem::path(".");
    std::string result(absolute ? 1 : 0, '/');
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            result += '/';
        result += kept[i];
    }
    return std::filesystem::path(std::move(result));
}

}  // namespace mavrelund
