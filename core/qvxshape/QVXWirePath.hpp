#pragma once

// The JSON path the wire-shape checker names a value by, kept as steps until a fault needs its
// text. The checker looks at every member of a document and almost never fails, so it only
// pays for the text of the one path an error carries.
//
// A path is a root text, or one member or element step from another path. A step from a root
// copies the root's text view, so it stays valid as long as that text does; a step from
// another step refers to that path object, so it must not outlive it: keep a stepped path in
// a variable only when the path it steps from lives longer (a parameter or an earlier local).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mavrelund::QVXWireShape {

class WirePath {
  public:
    // A root: the whole path text (which must outlive the path).
    WirePath(const char* text) : root_(text) {}
    WirePath(std::string_view text) : root_(text) {}
    WirePath(const std::string& text) : root_(text) {}
    // Refused so that no path keeps a view of a text that is gone by the next statement.
    WirePath(std::string&&) = delete;

    // The text, as memberPath and elementPath of platform/json/JSONPath.hpp write it.
    std::string text() const;

    friend WirePath memberPath(const WirePath& path, std::string_view key) {
        return WirePath(path, Step::member, key, 0);
    }
    friend WirePath elementPath(const WirePath& path, std::size_t index) {
        return WirePath(path, Step::element, {}, index);
    }

  private:
    enum class Step : std::uint8_t { none, member, element };

    WirePath(const WirePath& from, Step step, std::string_view key, std::size_t index)
        : parent_(from.step_ == Step::none ? nullptr : &from),
          root_(from.step_ == Step::none ? from.root_ : std::string_view()),
          step_(step),
          key_(key),
          index_(index) {}

    std::size_t length() const;
    void append(std::string& out) const;

    // The path this one steps from, or null when that is a root (then `root_` holds its text).
    const WirePath* parent_ = nullptr;
    std::string_view root_;
    Step step_ = Step::none;
    std::string_view key_;
    std::size_t index_ = 0;
};

}  // namespace mavrelund::QVXWireShape
