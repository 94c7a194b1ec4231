#include "catalog/preflight/RPPPreflightReport.hpp"

#include "core/messages/UserMessagePolicy.hpp"
#include "core/model/QVXConversionNotice.hpp"
#include "core/notices/QVXConversionNoticeMessage.hpp"

#include <cmath>
#include <cstdio>
#include <utility>

namespace mavrelund {

namespace {

// Hours, minutes and seconds of a timeline position, hours not wrapped at a day. The
// truncations are defined only for values that fit; anything else has no clock text.
std::string clockText(double seconds) {
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (!std::isfinite(seconds) || !(std::fabs(seconds) < limit))
        return "--:--:--";
    const std::int64_t whole = static_cast<std::int64_t>(seconds);
    const std::int64_t hours = static_cast<std::int64_t>(seconds / 3600.0);
    const std::int64_t minutes = whole / 60 - 60 * (whole / 3600);
    const std::int64_t secs = whole % 60;
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(secs));
    return buffer;
}

}  // namespace

std::string_view severityName(RPPPreflightReport::Entry::Severity severity) {
    switch (severity) {
        case RPPPreflightReport::Entry::Severity::info:
            return "info";
        case RPPPreflightReport::Entry::Severity::warn:
            return "warn";
        case RPPPreflightReport::Entry::Severity::error:
            return "error";
    }
    return "info";
}

RPPPreflightReport::Entry::Entry(Severity severity, std::string category,
                                 std::optional<std::string> track, std::optional<std::string> clip,
                                 std::optional<double> position, std::string message,
                                 std::optional<std::string> problem,
                                 std::optional<std::string> explanation,
                                 std::optional<std::string> subject,
                                 std::optional<UserMessage> userMessage, bool isPresentationReady,
                                 std::optional<std::string> presentationArea,
                                 std::optional<QVXInsertOccurrence> insertOccurrence)
    : severity(severity),
      category(std::move(category)),
      track(std::move(track)),
      clip(std::move(clip)),
      position(position),
      message(std::move(message)),
      problem(std::move(problem)),
      explanation(std::move(explanation)),
      subject(std::move(subject)),
      userMessage(std::move(userMessage)),
      isPresentationReady(isPresentationReady),
      presentationArea(std::move(presentationArea)),
      insertOccurrence(std::move(insertOccurrence)) {}

RPPPreflightReport::Entry::Entry(Severity severity, std::string category,
                                 const QVXConversionNotice& notice,
                                 std::optional<std::string> track, std::optional<std::string> clip)
    : severity(severity),
      category(std::move(category)),
      track(std::move(track)),
      clip(std::move(clip)),
      message(notice.message),
      problem(notice.problem),
      explanation(notice.explanation),
      subject(notice.subject),
      affectedCount(notice.affectedCount),
      userMessage(notice.userMessage),
      insertOccurrence(notice.insertOccurrence) {
    if (!userMessage && notice.problem && *notice.problem == "clip.silentPastEnd")
        userMessage = UserMessagePolicy::userMessage(notice, UserMessageTarget::proTools);
}

std::string RPPPreflightReport::Entry::description() const {
    std::string line = "[" + category + "]";
    if (track)
        line += " track '" + *track + "'";
    if (clip)
        line += " / clip '" + *clip + "'";
    if (position)
        line += " @ " + clockText(*position);
    line += ": " + message;
    return line;
}

bool RPPPreflightReport::Entry::isLogOnly() const {
    if (severity == Severity::error)
        return false;
    const std::optional<UserMessageKey> key =
        userMessage ? userMessage->key : std::optional<UserMessageKey>();
    const std::optional<std::string_view> code =
        problem ? std::optional<std::string_view>(*problem) : std::nullopt;
    if (UserMessagePolicy::isLogOnly(key, code))
        return true;
    return userMessage.has_value() && UserMessagePolicy::isLogOnly(*userMessage);
}

QVXSourceIssueCopy RPPPreflightReport::Entry::sourceIssueCopy() const {
    return QVXSourceIssueCopy{category, subject ? *subject : track.value_or(""), message,
                              ownerTrackID};
}

DAWFormat RPPPreflightReport::targetDAWFormat() const {
    return dawFormat(targetFormat);
}

void RPPPreflightReport::addInfo(std::string category, std::optional<std::string> track,
                                 std::optional<std::string> clip, std::optional<double> position,
                                 std::optional<std::string> problem,
                                 std::optional<UserMessage> userMessage, std::string message) {
    addEntry(Entry::Severity::info, std::move(category), std::move(track), std::move(clip),
             position, std::move(problem), std::move(userMessage), std::move(message));
}

void RPPPreflightReport::addWarning(std::string category, std::optional<std::string> track,
                                    std::optional<std::string> clip, std::optional<double> position,
                                    std::optional<std::string> problem,
                                    std::optional<UserMessage> userMessage, std::string message) {
    addEntry(Entry::Severity::warn, std::move(category), std::move(track), std::move(clip),
             position, std::move(problem), std::move(userMessage), std::move(message));
}

void RPPPreflightReport::addEntry(Entry::Severity severity, std::string category,
                                  std::optional<std::string> track, std::optional<std::string> clip,
                                  std::optional<double> position,
                                  std::optional<std::string> problem,
                                  std::optional<UserMessage> userMessage, std::string message) {
    entries.emplace_back(severity, std::move(category), std::move(track), std::move(clip), position,
                         std::move(message), std::move(problem), std::nullopt, std::nullopt,
                         std::move(userMessage));
}

void RPPPreflightReport::addError(std::string category, std::optional<std::string> track,
                                  std::optional<std::string> clip, std::optional<double> position,
                                  std::string message) {
    entries.emplace_back(Entry::Severity::error, std::move(category), std::move(track),
                         std::move(clip), position, std::move(message));
}

void RPPPreflightReport::assignOwnerTrackID(const std::optional<std::string>& trackID,
                                            std::size_t index) {
    for (std::size_t i = index; i < entries.size(); ++i) {
        if (!entries[i].ownerTrackID)
            entries[i].ownerTrackID = trackID;
    }
}

void RPPPreflightReport::assignTrackIDs(const std::optional<std::string>& owner,
                                        const std::optional<std::string>& related,
                                        std::size_t index) {
    for (std::size_t i = index; i < entries.size(); ++i) {
        entries[i].ownerTrackID = owner;
        entries[i].relatedTrackID = related;
    }
}

}  // namespace mavrelund
