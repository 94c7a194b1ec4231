#include "core/model/QVXVideoClip.hpp"

#include "core/model/QVXNestedClip.hpp"
#include "platform/CheckedArithmetic.hpp"

namespace mavrelund {

QVXVideoItemProperties::QVXVideoItemProperties(const QVXNestedClip& clip)
    : loop(clip.loop),
      fades(clip.fades),
      rppFadeInFields(clip.rppFadeInFields),
      rppFadeOutFields(clip.rppFadeOutFields),
      rppFadeNewParameters(clip.rppFadeNewParameters) {}

std::optional<QVXNestedClip> nestedClipForVideoClip(const QVXVideoClip& videoClip,
                                                    const QVXVideoItemProperties& properties) {
    const std::optional<std::int64_t> end =
        checkedAdd(videoClip.timelineStartSamples, videoClip.durationSamples);
    if (!end)
        return std::nullopt;
    QVXNestedClip clip;
    clip.sourceFile = videoClip.sourceFile;
    clip.sourcePoolID = videoClip.sourcePoolID;
    clip.start = videoClip.timelineStartSamples;
    clip.end = *end;
    clip.sourceIn = videoClip.sourceInSamples;
    clip.loop = properties.loop;
    clip.fades = properties.fades;
    clip.rppFadeInFields = properties.rppFadeInFields;
    clip.rppFadeOutFields = properties.rppFadeOutFields;
    clip.rppFadeNewParameters = properties.rppFadeNewParameters;
    return clip;
}

QVXVideoClip::QVXVideoClip() = default;
QVXVideoClip::QVXVideoClip(const QVXVideoClip&) = default;
QVXVideoClip::QVXVideoClip(QVXVideoClip&&) noexcept = default;
QVXVideoClip& QVXVideoClip::operator=(const QVXVideoClip&) = default;
QVXVideoClip& QVXVideoClip::operator=(QVXVideoClip&&) noexcept = default;
QVXVideoClip::~QVXVideoClip() = default;

}  // namespace mavrelund
