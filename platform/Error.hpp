#pragma once

#include <stdexcept>
#include <string>

namespace mavrelund {

// Base of every component's error type. Each component derives its own class with an
// `enum class` of named cases, the payload a caller can act on, and a fixed text.
//
// `what()` is the text a user may see. `debugDescription()` is the text for developers (the
// command line's debugging output, logs); an error whose two texts differ overrides it.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;

    virtual std::string debugDescription() const { return what(); }
};

}  // namespace mavrelund
