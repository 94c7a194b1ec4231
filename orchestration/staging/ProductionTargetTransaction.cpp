#include "orchestration/staging/ProductionTargetTransaction.hpp"

#include "catalog/store/PluginCatalogFailure.hpp"
#include "core/files/PlatformAtomicReplace.hpp"
#include "core/files/PlatformFileSystem.hpp"

#include <sys/stat.h>

namespace mavrelund {

namespace {

std::filesystem::path stagingURLFor(const std::filesystem::path& destination, const Uuid& id) {
    // Trailing separators name the same item; without them the last component is its name.
    const std::filesystem::path named(PlatformFileSystem::path(destination));
    std::string extension = named.extension().string();
    if (!extension.empty())
        extension.erase(0, 1);  // the dot
    std::string name = "." + named.stem().string() + ".mavrelund-stage-" + id.text();
    if (!extension.empty())
        name += "." + extension;
    return named.parent_path() / name;
}

// Anything at the path itself, a link that leads nowhere included.
bool itemExists(const std::filesystem::path& url) {
    struct stat status {};
    return ::lstat(url.c_str(), &status) == 0;
}

PluginCatalogFailure stagingFailure(const char* detail) {
    return PluginCatalogFailure(PluginCatalogErrorCode::semanticInvalid, detail);
}

}  // namespace

ProductionTargetTransaction::ProductionTargetTransaction(std::filesystem::path destinationURL)
    : ProductionTargetTransaction(std::move(destinationURL), Uuid::random()) {}

ProductionTargetTransaction::ProductionTargetTransaction(std::filesystem::path destinationURL,
                                                         const Uuid& stagingID)
    : destinationURL_(std::move(destinationURL)),
      stagingURL_(stagingURLFor(destinationURL_, stagingID)) {
    // A dangling link counts too: the target writer would otherwise write through it.
    if (itemExists(stagingURL_))
        throw stagingFailure("target staging collision");
}

ProductionTargetTransaction::~ProductionTargetTransaction() {
    const std::lock_guard<std::mutex> guard(stateLock_);
    if (!published_)
        PlatformFileSystem::removeQuietly(stagingURL_);
}

void ProductionTargetTransaction::publish() {
    const std::lock_guard<std::mutex> guard(stateLock_);
    if (published_ || !PlatformFileSystem::isReadableFileAtPath(stagingURL_.string()))
        throw stagingFailure("target staging output missing");
    PlatformAtomicReplace::publish(stagingURL_, destinationURL_);
    published_ = true;
}

bool ProductionTargetTransaction::isPublished() const {
    const std::lock_guard<std::mutex> guard(stateLock_);
    return published_;
}

}  // namespace mavrelund
