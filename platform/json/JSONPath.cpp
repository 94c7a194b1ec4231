#include "platform/json/JSONPath.hpp"

#include <charconv>
#include <limits>

namespace mavrelund {

std::string memberPath(std::string_view path, std::string_view key) {
    std::string result;
    result.reserve(path.size() + 1 + key.size());
    result.append(path).append(1, '.').append(key);
    return result;
}

std::string elementPath(std::string_view path, std::size_t index) {
    char digits[std::numeric_limits<std::size_t>::digits10 + 1];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, index);
    (void)error;  // the buffer holds every std::size_t
    std::string result;
    result.reserve(path.size() + static_cast<std::size_t>(end - digits) + 2);
    result.append(path).append(1, '[').append(digits, end).append(1, ']');
    return result;
}

}  // namespace mavrelund
