#pragma once

// The media a session's pool holds that no track plays, and the notices that tell a target's
// user about them. `target` is a format code such as "RPP".

#include "core/model/QVXConversionNotice.hpp"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {

struct QVXPoolFile;
struct QVXSession;

std::vector<QVXConversionNotice> poolOnlyMIDINotices(const QVXSession& session,
                                                     std::string_view target);
std::vector<QVXPoolFile> poolOnlyAudioFiles(const QVXSession& session);
std::vector<QVXConversionNotice> poolOnlyAudioNotices(const QVXSession& session,
                                                      std::string_view target);
std::vector<QVXConversionNotice> poolOnlyVideoNotices(const QVXSession& session,
                                                      std::string_view target);
std::vector<QVXConversionNotice> poolOnlyMIDIFileNotices(const QVXSession& session);
std::vector<QVXConversionNotice> retainedItemNotices(const QVXSession& session,
                                                     const std::set<std::string>& keeping);
std::vector<std::string> poolOnlyMIDIMessages(const QVXSession& session, std::string_view target);
std::vector<std::string> poolOnlyAudioMessages(const QVXSession& session, std::string_view target);
std::vector<std::string> poolOnlyVideoMessages(const QVXSession& session, std::string_view target);

}  // namespace mavrelund
