#pragma once

// The hidden carrier file through which every production conversion, inspection and spot
// carries its session: construction hops the session through a carrier beside the target,
// and the boundary then hands out only the decoded session. It owns the carrier file: a
// discard removes it once the target is published, and the last holder's release removes
// it when no discard did, so a failed conversion leaves nothing behind.

#include "core/carrier/QVXFileHop.hpp"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace mavrelund {

struct QVXSession;

// Shared by its holders through std::shared_ptr; the carrier goes with the last of them.
class ProductionQVXBoundary final {
  private:
    struct Key {
        explicit Key() = default;
    };

  public:
    // Hops `session` through the carrier "." + the target's name without extension + "." +
    // a fresh UUID + ".mavrelund.qvx" in the target's folder, which is created when
    // missing. The target itself is never touched. Every failure of the hop passes through
    // unchanged, and no carrier stays behind.
    static std::shared_ptr<ProductionQVXBoundary> makeCarrier(
        const QVXSession& session, const std::optional<std::string>& audioDir,
        const std::filesystem::path& target);

    ProductionQVXBoundary(Key, QVXFileHop::Result result);
    ProductionQVXBoundary(const ProductionQVXBoundary&) = delete;
    ProductionQVXBoundary& operator=(const ProductionQVXBoundary&) = delete;
    // Removes the carrier unless a discard did, ignoring any failure.
    ~ProductionQVXBoundary();

    // Removes the carrier file and marks the boundary committed; does nothing once
    // committed. A failed removal (the file already gone included) is thrown as the file
    // system's error and leaves the boundary live.
    void discard();

    // The session and audio folder decoded from the carrier.
    const QVXSession& session() const { return session_; }
    const std::optional<std::string>& audioDir() const { return audioDir_; }
    const std::filesystem::path& carrierURL() const { return carrierURL_; }
    const QVXFileHop::Receipt& receipt() const { return receipt_; }
    bool committed() const;

  private:
    QVXSession session_;
    std::optional<std::string> audioDir_;
    std::filesystem::path carrierURL_;
    QVXFileHop::Receipt receipt_;
    mutable std::mutex mutex_;
    bool committed_ = false;
};

}  // namespace mavrelund
