#include "orchestration/sources/ProductionQVXSourceOrchestrator.hpp"

#include "core/files/PlatformFileError.hpp"
#include "core/files/PlatformFileSystem.hpp"
#include "core/log/ConversionCancellationError.hpp"
#include "core/model/QVXError.hpp"
#include "core/model/QVXMIDISourceOriginError.hpp"
#include "core/model/QVXSession.hpp"
#include "orchestration/sources/FormatUnavailable.hpp"
#include "platform/text/TextCase.hpp"
#include "reaper/read/RPPProject.hpp"

namespace mavrelund::ProductionQVXSourceOrchestrator {

namespace {

// The classes of file failures that say what went wrong well enough to be shown as they are.
bool isPresentableFileFailure(PlatformFileError::Code code) {
    using Code = PlatformFileError::Code;
    switch (code) {
        case Code::readNoPermission:
        case Code::readNoSuchFile:
        case Code::writeUnknown:
        case Code::writeNoPermission:
        case Code::writeInvalidFileName:
        case Code::writeFileExists:
        case Code::writeInapplicableStringEncoding:
        case Code::writeUnsupportedScheme:
        case Code::writeOutOfSpace:
        case Code::writeVolumeReadOnly:
            return true;
        case Code::readUnknown:
        case Code::readCorruptFile:
            return false;
    }
    return false;
}

bool passesThrough(const std::exception& error) {
    if (dynamic_cast<const SourceError*>(&error) != nullptr ||
        dynamic_cast<const ConversionCancellationError*>(&error) != nullptr ||
        dynamic_cast<const UserMessageProvidingError*>(&error) != nullptr ||
        dynamic_cast<const QVXSerialization::QVXError*>(&error) != nullptr ||
        dynamic_cast<const QVXMIDISourceOriginError*>(&error) != nullptr) {
        return true;
    }
    const std::optional<PlatformFileError::Code> code = PlatformFileError::codeOf(error);
    return code && isPresentableFileFailure(*code);
}

// The path extension without its dot, letter case as written; empty when there is none.
std::string extensionAsWritten(const std::filesystem::path& url) {
    // Trailing separators name the same item.
    std::string extension =
        std::filesystem::path(PlatformFileSystem::path(url)).extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    return extension;
}

}  // namespace

void rethrowClassified(const std::string& format, std::exception_ptr error) {
    if (!error)
        throw SourceError::readFailed(format, nullptr);
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        if (passesThrough(caught))
            throw;
    } catch (...) {
    }
    throw SourceError::readFailed(format, std::move(error));
}

QVXSession readSession(const std::filesystem::path& url,
                       const ConversionCancellationToken* /*cancellation*/,
                       const InspectionSourceCache::Progress& /*progress*/,
                       const InspectionSourceCache::MediaObserver& /*observer*/) {
    const std::string extension = extensionAsWritten(url);
    const std::string format = Text::lowercased(extension);
    // The Pro Tools and Cubase/Nuendo import adapters take the token, the progress lines and
    // (Pro Tools) the media observer once they are part of the build.
    if (format == "ptx" || format == "cpr" || format == "npr")
        throw FormatUnavailable(FormatUnavailable::Direction::reading, format);
    throw SourceError::unsupportedFormat(extension);
}

QVXSession cachedSession(const std::filesystem::path& url,
                         const ConversionCancellationToken* cancellation,
                         const InspectionSourceCache::Progress& progress) {
    return InspectionSourceCache::shared().session(
        url, cancellation, progress, [&](const InspectionSourceCache::MediaObserver& observer) {
            return readSession(url, cancellation, progress, observer);
        });
}

RPPProject analyzedProject(const std::filesystem::path& url,
                           const ConversionCancellationToken* cancellation,
                           const InspectionSourceCache::Progress& progress) {
    return InspectionSourceCache::shared().project(url, cancellation, progress);
}

QVXSession analyzedSession(const std::filesystem::path& url,
                           const ConversionCancellationToken* cancellation,
                           const InspectionSourceCache::Progress& progress) {
    return readingSource(Text::lowercased(extensionAsWritten(url)),
                         [&] { return cachedSession(url, cancellation, progress); });
}

}  // namespace mavrelund::ProductionQVXSourceOrchestrator
