#pragma once

#include <filesystem>
#include <string_view>

#include "reaper/read/ContainerBReaderError.hpp"
#include "reaper/read/RPPProject.hpp"

namespace mavrelund {
class ConversionCancellationToken;
}

// The REAPER project reader: .rpp text into an RPPProject in one pass. It keeps no state
// between calls and may run on any thread; the only shared object is the cancellation token.
namespace mavrelund::ContainerBReader {

// Reads and checks the project file at `file`. Throws PlatformFileIO::Failure,
// ReadError (invalidTextEncoding, missingProjectHeader, invalidProjectBay,
// invalidProjectPitchMode), ConversionCancellationError and
// RPPInputValidation::InvalidNumber.
RPPProject parseContentsOf(const std::filesystem::path& file,
                           const ConversionCancellationToken* cancellation = nullptr);

// Reads and checks project text already in memory; throws as above except for the file
// layer's error.
RPPProject parse(std::string_view text, const ConversionCancellationToken* cancellation = nullptr);

// Reads fixed texts known to be well formed, for the built-in self-checks: no token, no
// validation, and no error reported; a text the reader refuses gives the default project.
RPPProject parseUnchecked(std::string_view text);

// The parsed project before validation. A leading byte-order mark is dropped; text without a
// "<REAPER_PROJECT" header line is refused with ReadError::Case::missingProjectHeader.
RPPProject parseLines(std::string_view text,
                      const ConversionCancellationToken* cancellation = nullptr);

}  // namespace mavrelund::ContainerBReader
