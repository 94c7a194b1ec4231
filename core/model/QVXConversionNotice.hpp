#pragma once

#include "core/messages/QVXInsertOccurrence.hpp"
#include "core/messages/UserMessage.hpp"
#include "platform/FieldList.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {

struct QVXInsert;
struct QVXInsertParam;

// The problem codes of the session model's own notices.
namespace QVXConversionNoticeKey {
inline constexpr std::string_view silentPastEnd = "clip.silentPastEnd";
inline constexpr std::string_view inactiveTrack = "reaper.inactiveTrack";
inline constexpr std::string_view disabledGroupFX = "steinberg.disabledGroupFX";
inline constexpr std::string_view midiPoolOnly = "qvx.midiPoolOnly";
inline constexpr std::string_view retainedFileClip = "qvx.retainedFileClip";
inline constexpr std::string_view midiPoolFile = "qvx.midiPoolFile";
inline constexpr std::string_view poolReadFailure = "qvx.poolReadFailure";
inline constexpr std::string_view audioPoolOnly = "qvx.audioPoolOnly";
inline constexpr std::string_view videoPoolOnly = "qvx.videoPoolOnly";
inline constexpr std::string_view videoTrackCapacity = "target.videoTrackCapacity";
}  // namespace QVXConversionNoticeKey

// A notice of the conversion: a line for the user, optionally classified by a problem code
// and presented through a catalogued user message.
struct QVXConversionNotice {
    // For notices about one subject the line begins with the subject and ": ".
    std::string message;
    // The notice's code: a dotted message name such as "clip.silentPastEnd", or an older
    // code such as "reaper.inactiveTrack".
    std::optional<std::string> problem;
    // The general explanation, without the subject.
    std::optional<std::string> explanation;
    std::optional<std::string> subject;
    std::optional<std::int64_t> affectedCount;
    std::optional<UserMessage> userMessage;
    std::optional<QVXInsertOccurrence> insertOccurrence;

    QVXConversionNotice() = default;
    // Not explicit: a bare text is a notice with that message and nothing else.
    QVXConversionNotice(std::string message, std::optional<std::string> problem = std::nullopt,
                        std::optional<std::string> explanation = std::nullopt,
                        std::optional<std::string> subject = std::nullopt,
                        std::optional<std::int64_t> affectedCount = std::nullopt,
                        std::optional<UserMessage> userMessage = std::nullopt,
                        std::optional<QVXInsertOccurrence> insertOccurrence = std::nullopt);
    QVXConversionNotice(const char* message) : QVXConversionNotice(std::string(message)) {}

    // The title of the report group the notice is shown under, decided by its code.
    std::string reportCategory() const;

    // The `message` of each notice, in order.
    static std::vector<std::string> messages(const std::vector<QVXConversionNotice>& notices);
    static void appendMessage(std::string message, std::vector<QVXConversionNotice>& notices);
    static void appendMessages(const std::vector<std::string>& messages,
                               std::vector<QVXConversionNotice>& notices);

    // The notice for `count` clips left out because they played only silence past the end
    // of their file; none for a count below 1.
    static std::optional<QVXConversionNotice> silentPastEnd(std::int64_t count);
    // The notice for a plug-in automation lane of `parameter` on `insert` that could not be
    // read; `trackName` names the track or bus holding the insert.
    static QVXConversionNotice unreadableAutomationLane(const std::string& trackName,
                                                        const QVXInsert& insert,
                                                        const QVXInsertParam& parameter);

    bool operator==(const QVXConversionNotice&) const = default;
    std::size_t hashValue() const;
};
MAVRELUND_FIELDS(QVXConversionNotice, message, problem, explanation, subject, affectedCount,
                 userMessage, insertOccurrence)

}  // namespace mavrelund

template <>
struct std::hash<mavrelund::QVXConversionNotice> {
    std::size_t operator()(const mavrelund::QVXConversionNotice& notice) const {
        return notice.hashValue();
    }
};
