#include "reaper/read/RPPValues.hpp"

#include "platform/text/DecimalInteger.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace mavrelund::ContainerBReader {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// When from_chars reports a value outside the double range, tells overflow from underflow by
// the position of the first significant digit and the written exponent.
double outOfRangeValue(std::string_view body, bool hexadecimal) {
    const char exponentMark = hexadecimal ? 'p' : 'e';
    std::size_t exponentAt = body.size();
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (lower(body[i]) == exponentMark) {
            exponentAt = i;
            break;
        }
    }
    const std::string_view mantissa = body.substr(0, exponentAt);
    // Digits of the mantissa before the point, counted from its first non-zero digit, minus
    // the zeros after the point before the first non-zero digit.
    long long magnitude = 0;
    bool seenPoint = false;
    bool seenSignificant = false;
    for (const char c : mantissa) {
        if (c == '.') {
            seenPoint = true;
            continue;
        }
        const bool zero = c == '0';
        if (!seenSignificant && !zero)
            seenSignificant = true;
        if (!seenPoint && seenSignificant)
            ++magnitude;
        if (seenPoint && !seenSignificant)
            --magnitude;
    }
    long long exponent = 0;
    if (exponentAt < body.size()) {
        std::string_view text = body.substr(exponentAt + 1);
        bool negative = false;
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
            negative = text.front() == '-';
            text.remove_prefix(1);
        }
        for (const char c : text) {
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (c - '0');
        }
        if (negative)
            exponent = -exponent;
    }
    // The written exponent counts bits for hexadecimal numbers and digits for decimal ones;
    // either way its sign dominates, since from_chars only fails far outside the range.
    const long long scale = hexadecimal ? 4 : 1;
    const long long total = magnitude * scale + exponent;
    return total > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

// Plain decimals ("12", "0.25", "3.") with at most 15 digits, the bulk of a project's numbers:
// the digits form an integer below 2^53 and the divisor a power of ten below 10^23, both exact
// as doubles, so one division gives the correctly rounded value that from_chars would.
std::optional<double> plainDecimalValue(std::string_view token) {
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t mantissa = 0;
    std::size_t digits = 0;
    std::size_t fractionDigits = 0;
    bool seenPoint = false;
    for (const char c : token) {
        if (isDigit(c)) {
            if (++digits > 15)
                return std::nullopt;
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            if (seenPoint)
                ++fractionDigits;
        } else if (c == '.' && !seenPoint && digits > 0) {
            seenPoint = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (fractionDigits == 0)
        return static_cast<double>(mantissa);
    return static_cast<double>(mantissa) / powersOfTen[fractionDigits];
}

}  // namespace

std::optional<std::int64_t> integerValue(std::string_view token) {
    return parseDecimalInteger(token);
}

std::optional<std::uint32_t> u32Value(std::string_view token) {
    const auto value = integerValue(token);
    if (!value || *value < 0 || *value > 0xFFFFFFFFLL)
        return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

std::optional<double> realValue(std::string_view token) {
    bool negative = false;
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    if (token.empty())
        return std::nullopt;
    if (const auto plain = plainDecimalValue(token))
        return negative ? -*plain : *plain;
    bool hexadecimal = false;
    if (token.size() >= 2 && token[0] == '0' && lower(token[1]) == 'x') {
        hexadecimal = true;
        token.remove_prefix(2);
        // At least one digit must follow the prefix, before or after the point.
        const bool digitFirst = !token.empty() && isHexDigit(token.front());
        const bool pointThenDigit = token.size() >= 2 && token[0] == '.' && isHexDigit(token[1]);
        if (!digitFirst && !pointThenDigit)
            return std::nullopt;
    } else {
        const char c = token.front();
        // Digits, a point, or the words for infinity and not-a-number; nothing else may lead
        // (in particular no second sign).
        if (!isDigit(c) && c != '.' && lower(c) != 'i' && lower(c) != 'n')
            return std::nullopt;
    }
    double value = 0.0;
    const auto format = hexadecimal ? std::chars_format::hex : std::chars_format::general;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value, format);
    if (result.ptr != token.data() + token.size())
        return std::nullopt;
    if (result.ec == std::errc::result_out_of_range) {
        value = outOfRangeValue(token, hexadecimal);
    } else if (result.ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

namespace {

template <class Field, class Convert>
void setFrom(const std::vector<std::string_view>& tokens, std::size_t index, Field& field,
             Convert convert) {
    if (index < tokens.size()) {
        if (const auto value = convert(tokens[index]))
            field = *value;
    }
}

}  // namespace

void setInteger(const std::vector<std::string_view>& tokens, std::size_t index,
                std::int64_t& field) {
    setFrom(tokens, index, field, integerValue);
}

void setInteger(const std::vector<std::string_view>& tokens, std::size_t index,
                std::optional<std::int64_t>& field) {
    setFrom(tokens, index, field, integerValue);
}

void setReal(const std::vector<std::string_view>& tokens, std::size_t index, double& field) {
    setFrom(tokens, index, field, realValue);
}

void setReal(const std::vector<std::string_view>& tokens, std::size_t index,
             std::optional<double>& field) {
    setFrom(tokens, index, field, realValue);
}

}  // namespace mavrelund::ContainerBReader
