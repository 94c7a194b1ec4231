#include "policy/fades/FadeEncodabilityFilter.hpp"

#include "core/model/QVXSession.hpp"
#include "platform/CheckedArithmetic.hpp"
#include "policy/clips/SessionClipListVisitor.hpp"

#include <utility>
#include <vector>

namespace mavrelund {

QVXSession mappingFades(QVXSession session, const FadeMapping& mapping) {
    return rewriteClipLists(
        std::move(session), false,
        [&mapping](std::vector<QVXNestedClip>& clips, const std::string& context,
                   const std::string& displayName) {
            visitFadesWithOwners(
                clips, context, displayName,
                [&mapping](const QVXNestedClip& clip, const QVXFade& fade, const std::string&,
                           const std::string&) { return mapping(clip, fade); });
        });
}

QVXSession removingUnencodableFades(QVXSession session, const std::string& targetName,
                                    const std::function<bool(const QVXFade&)>& canEncode) {
    std::vector<QVXSourceReadIssue> issues;
    const auto report = [&issues](const QVXNestedClip& clip, std::string detail) {
        issues.emplace_back("Fade data", clip.name.value_or("Audio clip"), std::move(detail),
                            std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    };
    QVXSession result = mappingFades(
        std::move(session),
        [&](const QVXNestedClip& clip, const QVXFade& fade) -> std::optional<QVXFade> {
            if (fade.direction == "crossfade" && !checkedAdd(fade.start, fade.duration)) {
                report(clip, "Crossfade at " + std::to_string(fade.start) +
                                 " exceeds the supported sample range for " + targetName +
                                 "; only the fade was omitted, the clip was retained.");
                return std::nullopt;
            }
            if (canEncode(fade))
                return fade;
            report(clip, "The fade cannot be encoded for " + targetName +
                             "; the clip and other supported data were retained.");
            return std::nullopt;
        });
    result.sourceReadIssues.insert(result.sourceReadIssues.end(),
                                   std::make_move_iterator(issues.begin()),
                                   std::make_move_iterator(issues.end()));
    return result;
}

}  // namespace mavrelund
