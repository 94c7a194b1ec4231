#pragma once

// The media a session's pool holds that no track plays, and the notices that tell a target's
// user about them. The notices name `target` by its upper-case code.

#include "core/model/DAWFormat.hpp"
#include "core/model/QVXConversionNotice.hpp"

#include <set>
#include <string>
#include <vector>

namespace mavrelund {

struct QVXPoolFile;
struct QVXSession;

std::vector<QVXConversionNotice> poolOnlyMIDINotices(const QVXSession& session, DAWFormat target);
std::vector<QVXPoolFile> poolOnlyAudioFiles(const QVXSession& session);
std::vector<QVXConversionNotice> poolOnlyAudioNotices(const QVXSession& session, DAWFormat target);
std::vector<QVXConversionNotice> poolOnlyVideoNotices(const QVXSession& session, DAWFormat target);
std::vector<QVXConversionNotice> poolOnlyMIDIFileNotices(const QVXSession& session);
std::vector<QVXConversionNotice> retainedItemNotices(const QVXSession& session,
                                                     const std::set<std::string>& keeping);
std::vector<std::string> poolOnlyMIDIMessages(const QVXSession& session, DAWFormat target);
std::vector<std::string> poolOnlyAudioMessages(const QVXSession& session, DAWFormat target);
std::vector<std::string> poolOnlyVideoMessages(const QVXSession& session, DAWFormat target);

}  // namespace mavrelund
