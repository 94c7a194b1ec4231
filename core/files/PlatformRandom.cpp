#include "core/files/PlatformRandom.hpp"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace mavrelund::PlatformRandom {

Bytes bytes(std::int64_t count) {
    if (count < 0)
        throw std::invalid_argument("PlatformRandom::bytes: negative count");
    Bytes result(static_cast<std::size_t>(count));
    std::size_t filled = 0;
    while (filled < result.size()) {
        const ssize_t got = ::getrandom(result.data() + filled, result.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<std::size_t>(got);
    }
    return result;
}

}  // namespace mavrelund::PlatformRandom
