#pragma once

#include <stdexcept>
#include <string>

namespace mavrelund {

// Base of every component's error type. Each component derives its own class with an
// `enum class` of named cases, the payload a caller can act on, and a fixed text.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace mavrelund
