#include "catalog/registry/ShardCache.hpp"

namespace mavrelund {

ShardCache& ShardCache::shared() {
    static ShardCache cache;
    return cache;
}

}  // namespace mavrelund
