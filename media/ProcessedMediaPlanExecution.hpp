#pragma once

#include "media/ProcessedMediaPlan.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace mavrelund {

// The run-time state shared by every plan built with it. One lock serialises all executions
// of those plans, for the whole of each placement, so each medium is placed once and a file
// placed from one source is never taken for another. Entries are only ever added.
class ProcessedMediaPlan::Execution final {
  public:
    Execution() = default;
    Execution(const Execution&) = delete;
    Execution& operator=(const Execution&) = delete;

  private:
    friend class ProcessedMediaPlan;

    std::mutex lock_;
    // Where each executed medium now lies.
    std::map<QVXMediaIdentity, std::filesystem::path> completed_;
    // Normalized destination path to the normalized source path placed or reused there.
    std::map<TextKey, TextKey> destinationSources_;
    // Normalized folder path to its entry count when this state first needed it.
    std::map<TextKey, std::int64_t> initialDirectoryCounts_;
    // Normalized folder path to its canonical location, as first resolved.
    std::map<TextKey, std::filesystem::path> directoryIdentities_;
};

}  // namespace mavrelund
