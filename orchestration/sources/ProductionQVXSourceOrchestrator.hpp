#pragma once

#include "orchestration/sources/InspectionSourceCache.hpp"
#include "orchestration/sources/SourceError.hpp"

#include <exception>
#include <filesystem>
#include <string>
#include <utility>

namespace mavrelund {

class ConversionCancellationToken;
struct QVXSession;
struct RPPProject;

// The source step of every conversion: sources are read by the reader of their extension,
// through the process-wide InspectionSourceCache, and their errors are classified.
namespace ProductionQVXSourceOrchestrator {

// Rethrows the error `error` of a read of `format` unchanged when it is one the caller can
// present or act on (a SourceError, cancellation, an error with a user message, a QVX error,
// a MIDI source origin error, or a file-layer failure of a known class), and as
// SourceError::readFailed(format, error) otherwise.
[[noreturn]] void rethrowClassified(const std::string& format, std::exception_ptr error);

// Runs `body` and returns its result; its errors go through rethrowClassified.
template <class Body>
decltype(auto) readingSource(const std::string& format, Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        rethrowClassified(format, std::current_exception());
    }
}

// The session at `url`, read by its lower-cased extension. "ptx", "cpr" and "npr" have no
// reader in this build and throw FormatUnavailable; any other extension throws
// SourceError::unsupportedFormat with the extension as written.
QVXSession readSession(const std::filesystem::path& url,
                       const ConversionCancellationToken* cancellation,
                       const InspectionSourceCache::Progress& progress,
                       const InspectionSourceCache::MediaObserver& observer);

// readSession through the shared cache.
QVXSession cachedSession(const std::filesystem::path& url,
                         const ConversionCancellationToken* cancellation,
                         const InspectionSourceCache::Progress& progress);

// The REAPER project at `url` through the shared cache.
RPPProject analyzedProject(const std::filesystem::path& url,
                           const ConversionCancellationToken* cancellation,
                           const InspectionSourceCache::Progress& progress);

// cachedSession inside readingSource, with the lower-cased extension as format.
QVXSession analyzedSession(const std::filesystem::path& url,
                           const ConversionCancellationToken* cancellation,
                           const InspectionSourceCache::Progress& progress);

}  // namespace ProductionQVXSourceOrchestrator
}  // namespace mavrelund
