#pragma once

#include "core/messages/QVXInsertReportOwner.hpp"
#include "core/messages/UserMessage.hpp"
#include "platform/FieldList.hpp"
#include "platform/HashCombine.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace mavrelund {

// A part of the source that the reader could not read or carry. An issue with a problem
// code, pool clip or track reference is a typed issue (it needs QVX version 8 or later).
struct QVXSourceReadIssue {
    // The raw name of the source section, for example "Audio pool metadata".
    std::string section;
    // What the issue is about, in the user's words; may be empty.
    std::string subject;
    // What happened to it.
    std::string detail;
    // A problem code such as "source.sectionOmitted".
    std::optional<std::string> problem;
    std::optional<std::string> poolClipID;
    // The track that owns the material concerned.
    std::optional<std::string> ownerTrackID;
    // A second track the issue relates to.
    std::optional<std::string> relatedTrackID;
    // A ready user message that presents the issue.
    std::optional<UserMessage> presentation;
    // The plug-in insert whose content the issue concerns; the one field set after making.
    std::optional<QVXInsertReportOwner> insertContentOwner;

    QVXSourceReadIssue() = default;
    QVXSourceReadIssue(std::string section, std::string subject, std::string detail,
                       std::optional<std::string> problem, std::optional<std::string> poolClipID,
                       std::optional<std::string> ownerTrackID,
                       std::optional<std::string> relatedTrackID,
                       std::optional<UserMessage> presentation = std::nullopt)
        : section(std::move(section)),
          subject(std::move(subject)),
          detail(std::move(detail)),
          problem(std::move(problem)),
          poolClipID(std::move(poolClipID)),
          ownerTrackID(std::move(ownerTrackID)),
          relatedTrackID(std::move(relatedTrackID)),
          presentation(std::move(presentation)) {}

    bool operator==(const QVXSourceReadIssue&) const = default;
};
MAVRELUND_FIELDS(QVXSourceReadIssue, section, subject, detail, problem, poolClipID, ownerTrackID,
                 relatedTrackID, presentation, insertContentOwner)

// The user-facing copy of a source read issue, by which equal issues are grouped. An absent
// owner track differs from an empty one.
struct QVXSourceIssueCopy {
    std::string section;
    std::string subject;
    std::string detail;
    std::optional<std::string> ownerTrackID;

    bool operator==(const QVXSourceIssueCopy&) const = default;
};
MAVRELUND_FIELDS(QVXSourceIssueCopy, section, subject, detail, ownerTrackID)

}  // namespace mavrelund

template <>
struct std::hash<mavrelund::QVXSourceIssueCopy> {
    std::size_t operator()(const mavrelund::QVXSourceIssueCopy& copy) const {
        std::size_t seed = 0;
        mavrelund::hashCombine(seed, copy.section);
        mavrelund::hashCombine(seed, copy.subject);
        mavrelund::hashCombine(seed, copy.detail);
        // A presence marker keeps an absent owner apart from an empty one.
        if (copy.ownerTrackID) {
            mavrelund::hashCombine(seed, 1);
            mavrelund::hashCombine(seed, *copy.ownerTrackID);
        } else {
            mavrelund::hashCombine(seed, 0);
        }
        return seed;
    }
};
