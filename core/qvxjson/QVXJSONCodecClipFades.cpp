#include "core/qvxjson/QVXJSONCodecClipFades.hpp"

#include "core/model/QVXError.hpp"
#include "core/model/QVXFade.hpp"
#include "core/model/QVXNestedClip.hpp"
#include "core/qvxjson/QVXJSONCodec.hpp"
#include "platform/json/JSONWriter.hpp"

namespace mavrelund::QVXJSONCodec {

std::string encodedClipFades(const QVXNestedClip&, const std::vector<QVXFade>& fades) {
    QVXNestedClip reduced;
    reduced.fades = fades;
    try {
        return JSONWriter::write(JSONValue(encodeNestedClip(reduced)),
                                 JSONWriteOptions{.pretty = false, .sortedKeys = true});
    } catch (const JSONWriteError& error) {
        if (error.kind == JSONWriteError::Kind::nonFiniteNumber)
            throw QVXError::nonFiniteValue();
        throw;
    }
}

}  // namespace mavrelund::QVXJSONCodec
