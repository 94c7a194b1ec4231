#include "core/portablecheck/PortableCoreRuntimeChecks.hpp"

#include <algorithm>

#include "core/files/PlatformFileIO.hpp"
#include "core/files/PortableFilePath.hpp"
#include "core/model/QVXSession.hpp"
#include "core/qvxjson/QVXSerialization.hpp"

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

QVXSession fixtureSession() {
    QVXSession session;
    session.sampleRate = 48000;
    session.bitDepth = 24;
    session.frameRate = QVXFrameRate{.num = 25, .den = 1, .drop = false};
    session.panLaw = QVXSessionPanLaw::depthDB(-3.0);
    session.tempoMap = {QVXTempoPoint{.tick = 0, .bpm = 120.0, .linear = false}};
    session.meterMap = {QVXMeterPoint{.tick = 0, .bar = 1, .num = 4, .denom = 4}};
    return session;
}

Evidence run() {
    const auto encode = [](const QVXSession& session, const std::optional<std::string>& folder) {
        return QVXSerialization::encode(session, folder, /*prettyPrinted=*/true);
    };
    const auto decode = [](const Bytes& document) {
        QVXSerialization::Decoded decoded = QVXSerialization::decode(document);
        return std::pair<QVXSession, std::optional<std::string>>(std::move(decoded.session),
                                                                 std::move(decoded.audioDir));
    };
    return runWith(fixtureSession(), encode, decode);
}

}  // namespace mavrelund::PortableCoreRuntimeChecks
