#pragma once

#include <unistd.h>

namespace mavrelund {

// A POSIX file descriptor closed when the scope ends (or earlier through close()).
// Internal to the file layer.
class ScopedDescriptor {
  public:
    explicit ScopedDescriptor(int descriptor) noexcept : descriptor_(descriptor) {}
    ScopedDescriptor(const ScopedDescriptor&) = delete;
    ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;
    ~ScopedDescriptor() { close(); }

    int get() const noexcept { return descriptor_; }
    bool isOpen() const noexcept { return descriptor_ >= 0; }

    // Gives up ownership: the caller closes the descriptor now.
    int release() noexcept {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return descriptor;
    }

    // Closes now; answers close's result (0 when already closed).
    int close() noexcept {
        if (descriptor_ < 0)
            return 0;
        const int result = ::close(descriptor_);
        descriptor_ = -1;
        return result;
    }

  private:
    int descriptor_;
};

}  // namespace mavrelund
