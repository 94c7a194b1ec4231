#pragma once

#include "core/model/QVXConversionNotice.hpp"
#include "core/model/QVXSourceReadIssue.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The notices that tell the user about a part of the source that could not be read.
namespace mavrelund::QVXSourceReadNotices {

// The user's section and subject of a raw source section name; an unknown name writes one
// line to the conversion log and gives ("Source structure", "Unreadable source part").
std::pair<std::string, std::string> copyTexts(std::string_view section);

// The plain notice of an issue, without user message.
QVXConversionNotice conversionNotice(const QVXSourceReadIssue& issue);
// The notice with the user message classified for `target`.
QVXConversionNotice conversionNotice(const QVXSourceReadIssue& issue, UserMessageTarget target);
// The same, numbering a crossfade message by the issue's position `index` in its list.
QVXConversionNotice targetNotice(const QVXSourceReadIssue& issue, std::int64_t index,
                                 UserMessageTarget target);
QVXSourceReadIssue withInsertContentOwner(const QVXSourceReadIssue& issue,
                                          std::optional<QVXInsertReportOwner> owner);

}  // namespace mavrelund::QVXSourceReadNotices

namespace mavrelund {

struct QVXSession;

// The issues whose pool clip (when they name one) the session still has.
std::vector<QVXSourceReadIssue> liveSourceReadIssues(const QVXSession& session);
std::vector<QVXConversionNotice> sourceReadNotices(const QVXSession& session);
std::vector<QVXConversionNotice> sourceReadNotices(const QVXSession& session,
                                                   UserMessageTarget target);
std::vector<QVXConversionNotice> poolReadFailureNotices(const QVXSession& session);
std::optional<QVXConversionNotice> poolReadFailureNotice(const QVXSession& session,
                                                         const std::string& source);
// Everything the readers left to tell for `target`: the pool read failures, then the
// read issues and insert read diagnostics of the session after the plug-in input passes.
std::vector<QVXConversionNotice> readNotices(const QVXSession& session, UserMessageTarget target);

}  // namespace mavrelund
