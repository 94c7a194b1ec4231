#include "policy/clips/SessionClipListVisitor.hpp"

#include "core/model/QVXSession.hpp"
#include "policy/clips/ClipContainerOwnerKeys.hpp"

#include <cstddef>
#include <utility>

namespace mavrelund {

QVXSession rewriteClipLists(QVXSession session, bool plainContexts,
                            const ClipListVisitor& visitor) {
    const ClipContainerKeyForm form =
        plainContexts ? ClipContainerKeyForm::positional : ClipContainerKeyForm::laneIdentity;
    return visitClipContainers(
        std::move(session), form,
        [&visitor](std::vector<QVXNestedClip>& clips, const std::string& context,
                   const std::string& displayName) {
            visitor(clips, context, displayName);
            return std::move(clips);
        });
}

void visitFadesWithOwners(std::vector<QVXNestedClip>& clips, const std::string& context,
                          const std::string& displayName, const FadeOwnerVisitor& visitor) {
    const std::size_t listLength = clips.size();
    std::vector<QVXNestedClip> flat = std::move(clips);
    std::vector<std::string> owners(listLength, context);
    // Where each opened clip went, by the flat position of its holder; used to fold back
    // without searching.
    std::vector<std::vector<std::size_t>> memberPositions(flat.size());
    std::vector<std::vector<std::size_t>> takePositions(flat.size());

    for (std::size_t i = 0; i < flat.size(); ++i) {
        const QVXNestedClip snapshot = flat[i];
        const std::string position = std::to_string(i);
        for (const QVXNestedClip& member : snapshot.materialMembers) {
            memberPositions[i].push_back(flat.size());
            flat.push_back(member);
            owners.push_back(context + ":group:" + position);
            memberPositions.emplace_back();
            takePositions.emplace_back();
        }
        if (snapshot.alternatives) {
            for (std::size_t t = 0; t < snapshot.alternatives->takes.size(); ++t) {
                takePositions[i].push_back(flat.size());
                flat.push_back(*snapshot.alternatives->takes[t].clip);
                owners.push_back(context + ":take:" + position + ":" + std::to_string(t));
                memberPositions.emplace_back();
                takePositions.emplace_back();
            }
        }
        flat[i].materialMembers.clear();
        std::vector<QVXFade> fades;
        fades.reserve(snapshot.fades.size());
        for (const QVXFade& fade : snapshot.fades) {
            if (std::optional<QVXFade> kept = visitor(snapshot, fade, owners[i], displayName))
                fades.push_back(std::move(*kept));
        }
        flat[i].fades = std::move(fades);
    }

    // From the end: every opened clip has its own members and takes back before its holder
    // gathers it.
    for (std::size_t i = flat.size(); i-- > 0;) {
        QVXNestedClip& holder = flat[i];
        holder.materialMembers.reserve(memberPositions[i].size());
        for (const std::size_t at : memberPositions[i])
            holder.materialMembers.push_back(std::move(flat[at]));
        if (holder.alternatives) {
            std::vector<QVXTake>& takes = holder.alternatives->takes;
            for (std::size_t t = 0; t < takes.size() && t < takePositions[i].size(); ++t)
                *takes[t].clip = std::move(flat[takePositions[i][t]]);
        }
    }
    flat.resize(listLength);
    clips = std::move(flat);
}

std::string laneContext(const std::string& identityID, std::int64_t trackIndex) {
    return "track:" + std::to_string(trackIndex) + ":lane:" + std::to_string(identityID.size()) +
           ":" + identityID;
}

}  // namespace mavrelund
