#pragma once

// The process's one cache of decoded registry shards: each shard name maps to its decoded
// content or to the failure decoding it produced, and both stay for the life of the
// process. The map is read and written only under `lock`, which a thread holding it may
// take again while a shard decodes.

#include <map>
#include <mutex>
#include <string>
#include <variant>

#include "catalog/registry/PluginRegistry.hpp"
#include "catalog/store/PluginCatalogFailure.hpp"

namespace mavrelund {

class ShardCache final {
  public:
    using Result = std::variant<PluginRegistry::DecodedShard, PluginCatalogFailure>;

    // Made on first use, never released.
    static ShardCache& shared();

    ShardCache(const ShardCache&) = delete;
    ShardCache& operator=(const ShardCache&) = delete;

    std::recursive_mutex lock;
    std::map<std::string, Result> shards;

  private:
    ShardCache() = default;
};

}  // namespace mavrelund
