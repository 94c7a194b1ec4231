#include "core/model/QVXConversionNotice.hpp"

#include "core/model/QVXInsert.hpp"
#include "platform/HashCombine.hpp"

#include <string_view>
#include <utility>

namespace mavrelund {
namespace {

constexpr std::string_view kSectionOmitted = "source.sectionOmitted";
constexpr std::string_view kUnreadableLane =
    "The plug-in automation lane could not be read and was left out.";
constexpr std::string_view kSilentPastEndTail =
    " clips that played only silence past the end of their audio file were left out";

// The one-based slot in decimal. Computed without overflow: the largest slot gives
// 9223372036854775808.
std::string oneBasedSlot(std::int64_t slot) {
    if (slot >= 0)
        return std::to_string(static_cast<std::uint64_t>(slot) + 1U);
    return std::to_string(slot + 1);
}

}  // namespace

QVXConversionNotice::QVXConversionNotice(std::string message, std::optional<std::string> problem,
                                         std::optional<std::string> explanation,
                                         std::optional<std::string> subject,
                                         std::optional<std::int64_t> affectedCount,
                                         std::optional<UserMessage> userMessage,
                                         std::optional<QVXInsertOccurrence> insertOccurrence)
    : message(std::move(message)),
      problem(std::move(problem)),
      explanation(std::move(explanation)),
      subject(std::move(subject)),
      affectedCount(affectedCount),
      userMessage(std::move(userMessage)),
      insertOccurrence(std::move(insertOccurrence)) {}

std::string QVXConversionNotice::reportCategory() const {
    if (problem) {
        const std::string_view code = *problem;
        if (code == QVXConversionNoticeKey::poolReadFailure)
            return "Unused pool items";
        if (code == "fade.unrepresentable")
            return "Fades";
        if (code.starts_with("routing."))
            return "Routing";
    }
    return "Source data omitted";
}

std::vector<std::string> QVXConversionNotice::messages(
    const std::vector<QVXConversionNotice>& notices) {
    std::vector<std::string> texts;
    texts.reserve(notices.size());
    for (const QVXConversionNotice& notice : notices)
        texts.push_back(notice.message);
    return texts;
}

void QVXConversionNotice::appendMessage(std::string message,
                                        std::vector<QVXConversionNotice>& notices) {
    notices.emplace_back(std::move(message));
}

void QVXConversionNotice::appendMessages(const std::vector<std::string>& messages,
                                         std::vector<QVXConversionNotice>& notices) {
    for (const std::string& message : messages)
        notices.emplace_back(message);
}

std::optional<QVXConversionNotice> QVXConversionNotice::silentPastEnd(std::int64_t count) {
    if (count < 1)
        return std::nullopt;
    std::string text = std::to_string(count);
    text += kSilentPastEndTail;
    return QVXConversionNotice(text, std::string(QVXConversionNoticeKey::silentPastEnd), text,
                               std::nullopt, count);
}

QVXConversionNotice QVXConversionNotice::unreadableAutomationLane(const std::string& trackName,
                                                                  const QVXInsert& insert,
                                                                  const QVXInsertParam& parameter) {
    std::string subject = trackName;
    subject += ": ";
    subject += insert.name;
    subject += ", insert ";
    subject += oneBasedSlot(insert.slot);
    subject += ", parameter ";
    subject += parameter.name.empty() ? parameter.id : parameter.name;
    subject += ", index ";
    subject += std::to_string(parameter.index);
    return QVXConversionNotice(std::string(kUnreadableLane), std::string(kSectionOmitted),
                               std::string(kUnreadableLane), std::move(subject));
}

std::size_t QVXConversionNotice::hashValue() const {
    std::size_t seed = 0;
    hashCombine(seed, message);
    hashCombine(seed, problem);
    hashCombine(seed, explanation);
    hashCombine(seed, subject);
    hashCombine(seed, affectedCount);
    hashCombine(seed, userMessage);
    hashCombine(seed, insertOccurrence);
    return seed;
}

}  // namespace mavrelund
