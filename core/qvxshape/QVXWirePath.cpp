#include "core/qvxshape/QVXWirePath.hpp"

#include <charconv>
#include <limits>

namespace mavrelund::QVXWireShape {
namespace {

constexpr std::size_t maxIndexDigits = std::numeric_limits<std::size_t>::digits10 + 1;

}  // namespace

std::string WirePath::text() const {
    std::string result;
    result.reserve(length());
    append(result);
    return result;
}

std::size_t WirePath::length() const {
    const std::size_t base = parent_ != nullptr ? parent_->length() : root_.size();
    switch (step_) {
        case Step::none:
            return root_.size();
        case Step::member:
            return base + 1 + key_.size();
        case Step::element:
            return base + 2 + maxIndexDigits;
    }
    return base;
}

void WirePath::append(std::string& out) const {
    if (parent_ != nullptr)
        parent_->append(out);
    else
        out.append(root_);
    switch (step_) {
        case Step::none:
            return;
        case Step::member:
            out.append(1, '.').append(key_);
            return;
        case Step::element: {
            char digits[maxIndexDigits];
            const auto [end, error] = std::to_chars(digits, digits + sizeof digits, index_);
            (void)error;  // the buffer holds every std::size_t
            out.append(1, '[').append(digits, end).append(1, ']');
            return;
        }
    }
}

}  // namespace mavrelund::QVXWireShape
