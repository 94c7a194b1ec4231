#include "core/files/PlatformSeek.hpp"

#include <sys/types.h>

namespace mavrelund::PlatformSeek {

static_assert(sizeof(off_t) >= sizeof(std::int64_t), "stream offsets must hold 64 bits");

int seek(std::FILE* stream, std::int64_t offset) {
    if (stream == nullptr)
        return -1;
    return ::fseeko(stream, static_cast<off_t>(offset), SEEK_SET);
}

}  // namespace mavrelund::PlatformSeek
