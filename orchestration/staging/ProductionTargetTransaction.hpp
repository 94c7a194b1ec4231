#pragma once

#include "platform/Uuid.hpp"

#include <filesystem>
#include <mutex>
#include <utility>

namespace mavrelund {

// One conversion target written at a hidden sibling of its destination and moved onto the
// destination in one rename. Until it is published, dropping the transaction removes what was
// staged, so a failed or abandoned conversion leaves nothing at the destination.
//
// Failures are PluginCatalogFailure `semanticInvalid` ("target staging collision", "target
// staging output missing") and PlatformAtomicReplace::Failure for the rename.
class ProductionTargetTransaction final {
  public:
    // The staging path: ".", the destination's base name, ".mavrelund-stage-", a fresh
    // upper-case UUID and, when the destination has one, "." and its extension, in the
    // destination's folder. Fails with "target staging collision" when anything (a dangling
    // link included) is already there. Creates nothing on disk.
    explicit ProductionTargetTransaction(std::filesystem::path destinationURL);
    // The same with a chosen UUID, so tests can name the staging path in advance.
    ProductionTargetTransaction(std::filesystem::path destinationURL, const Uuid& stagingID);

    ProductionTargetTransaction(const ProductionTargetTransaction&) = delete;
    ProductionTargetTransaction& operator=(const ProductionTargetTransaction&) = delete;

    // Removes the staging item (file or folder tree) unless the transaction was published;
    // a failure to remove it is ignored.
    ~ProductionTargetTransaction();

    const std::filesystem::path& destinationURL() const { return destinationURL_; }
    const std::filesystem::path& stagingURL() const { return stagingURL_; }

    // Calls `body` once with the staging path and returns what it returns; the body creates
    // and fills the staging item. Errors pass through unchanged. Takes no lock: one
    // conversion writes its own staging item.
    template <class Body>
    decltype(auto) withStagingURL(Body&& body) const {
        return std::forward<Body>(body)(stagingURL_);
    }

    // Moves the staged item onto the destination with one rename, replacing a file or an
    // empty folder there. Fails with "target staging output missing" when nothing readable is
    // staged or the transaction was already published; a failed rename throws its error and
    // leaves the transaction open. Check and rename happen under one lock.
    void publish();

    bool isPublished() const;

  private:
    std::filesystem::path destinationURL_;
    std::filesystem::path stagingURL_;
    mutable std::mutex stateLock_;
    bool published_ = false;
};

}  // namespace mavrelund
