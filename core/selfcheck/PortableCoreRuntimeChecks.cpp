#include "core/selfcheck/PortableCoreRuntimeChecks.hpp"

#include <algorithm>

#include "core/files/PlatformFileIO.hpp"
#include "core/files/PortableFilePath.hpp"

namespace mavrelund::PortableCoreRuntimeChecks {

void checkPortablePathIdentity(const Normalizer& normalize) {
    for (const PathPair& pair : kPathPairs) {
        const std::string portable =
            normalize ? normalize(pair.input) : PortableFilePath::normalized(pair.input);
        if (portable != pair.expected) {
            throw RuntimeCheckError(RuntimeCheckError::Case::portablePathIdentity);
        }
    }
}

void checkRawDeflate(const Inflater& inflate) {
    const auto sizeHint = static_cast<std::int64_t>(kKnownVectorText.size());
    const std::optional<Bytes> inflated =
        inflate ? inflate(kKnownVectorDeflated, sizeHint)
                : PlatformFileIO::inflateRawDeflate(kKnownVectorDeflated, sizeHint);
    if (!inflated || !std::equal(inflated->begin(), inflated->end(), kKnownVectorText.begin(),
                                 kKnownVectorText.end())) {
        throw RuntimeCheckError(RuntimeCheckError::Case::rawDeflate);
    }
}

}  // namespace mavrelund::PortableCoreRuntimeChecks
