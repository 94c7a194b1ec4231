#pragma once

// The pass that drops every fade a target cannot encode while keeping its clip, and the
// general owner-aware fade map it rests on. Every dropped fade is reported under "Fade data".

#include <functional>
#include <optional>
#include <string>

namespace mavrelund {

struct QVXFade;
struct QVXNestedClip;
struct QVXSession;

// Given the carrying clip and one of its fades, the fade to keep in its place or none to drop.
using FadeMapping = std::function<std::optional<QVXFade>(const QVXNestedClip&, const QVXFade&)>;

// `session` with every fade of every clip list, group member and take replaced by what
// `mapping` returns for it, and dropped where it returns none.
QVXSession mappingFades(QVXSession session, const FadeMapping& mapping);

// `session` without the fades `canEncode` rejects; a crossfade whose end passes the signed
// 64-bit sample range is dropped without asking. One read issue per dropped fade, in visiting
// order, follows the session's existing ones; `targetName` is the display name in its text.
QVXSession removingUnencodableFades(QVXSession session, const std::string& targetName,
                                    const std::function<bool(const QVXFade&)>& canEncode);

}  // namespace mavrelund
