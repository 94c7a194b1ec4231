#pragma once

// A value held on the heap with value semantics: copying copies the value, comparison
// compares the values. It lets a record contain itself (a clip whose takes hold clips)
// where a plain member would need a complete type.

#include <memory>
#include <utility>

namespace mavrelund {

template <class T>
class Indirect {
  public:
    Indirect() : value_(std::make_unique<T>()) {}
    Indirect(const T& value) : value_(std::make_unique<T>(value)) {}
    Indirect(T&& value) : value_(std::make_unique<T>(std::move(value))) {}
    Indirect(const Indirect& other) : value_(std::make_unique<T>(*other.value_)) {}
    // Moving steals the heap value; a moved-from Indirect may only be assigned or destroyed.
    Indirect(Indirect&& other) noexcept : value_(std::move(other.value_)) {}
    Indirect& operator=(const Indirect& other) {
        if (this != &other)
            value_ = std::make_unique<T>(*other.value_);
        return *this;
    }
    Indirect& operator=(Indirect&& other) noexcept {
        if (this != &other)
            std::swap(value_, other.value_);
        return *this;
    }
    ~Indirect() = default;

    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return value_.get(); }
    const T* operator->() const { return value_.get(); }
    T& get() { return *value_; }
    const T& get() const { return *value_; }

    friend bool operator==(const Indirect& a, const Indirect& b) { return *a.value_ == *b.value_; }

  private:
    std::unique_ptr<T> value_;
};

}  // namespace mavrelund
