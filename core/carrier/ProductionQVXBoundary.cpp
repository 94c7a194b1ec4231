#include "core/carrier/ProductionQVXBoundary.hpp"

#include "core/files/PlatformFileSystem.hpp"
#include "platform/Uuid.hpp"

namespace mavrelund {

std::shared_ptr<ProductionQVXBoundary> ProductionQVXBoundary::makeCarrier(
    const QVXSession& session, const std::optional<std::string>& audioDir,
    const std::filesystem::path& target) {
    // A target written with a trailing separator still names its last component.
    const std::filesystem::path named(PlatformFileSystem::path(target));
    const std::string stem = named.filename().stem().string();
    const std::filesystem::path carrier =
        named.parent_path() / ("." + stem + "." + Uuid::random().text() + ".mavrelund.qvx");
    QVXFileHop::Result result = QVXFileHop::hop(session, audioDir, carrier, false, false);
    return std::make_shared<ProductionQVXBoundary>(Key(), std::move(result));
}

ProductionQVXBoundary::ProductionQVXBoundary(Key, QVXFileHop::Result result)
    : session_(std::move(result.session)),
      audioDir_(std::move(result.audioDir)),
      carrierURL_(std::move(result.carrierURL)),
      receipt_(std::move(result.receipt)) {}

ProductionQVXBoundary::~ProductionQVXBoundary() {
    std::lock_guard guard(mutex_);
    if (!committed_)
        PlatformFileSystem::removeQuietly(carrierURL_);
}

void ProductionQVXBoundary::discard() {
    std::lock_guard guard(mutex_);
    if (committed_)
        return;
    PlatformFileSystem::removeItem(carrierURL_);
    committed_ = true;
}

bool ProductionQVXBoundary::committed() const {
    std::lock_guard guard(mutex_);
    return committed_;
}

}  // namespace mavrelund
