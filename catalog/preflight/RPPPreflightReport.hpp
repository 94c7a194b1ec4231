#pragma once

#include "catalog/preflight/RPPConvertTarget.hpp"
#include "core/messages/QVXInsertOccurrence.hpp"
#include "core/messages/QVXInsertReportOwner.hpp"
#include "core/messages/UserMessage.hpp"
#include "core/model/DAWFormat.hpp"
#include "core/model/QVXSourceReadIssue.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace mavrelund {

struct QVXConversionNotice;
struct QVXSession;
namespace RPPPreflightProjection {
struct Statistics;
}

// What a REAPER import carried across, changed or left out: facts about the session, counts
// of what was converted and one entry per problem, loss or remark, in the order they were
// found. Target preflight, target projections and writers append to the same record. A
// plain value: copying a report copies all its lists.
struct RPPPreflightReport {
    enum class SROrigin { fromRPP, fromFiles };

    struct Entry {
        enum class Severity { info, warn, error };

        Severity severity = Severity::info;
        // The grouping key of the text form, such as "Media availability".
        std::string category;
        std::optional<std::string> track;
        std::optional<std::string> clip;
        // Seconds on the timeline.
        std::optional<double> position;
        std::string message;
        // A stable dotted code such as "source.sectionOmitted".
        std::optional<std::string> problem;
        std::optional<std::string> explanation;
        std::optional<std::string> subject;
        std::optional<std::int64_t> affectedCount;
        std::optional<UserMessage> userMessage;
        bool isPresentationReady = false;
        std::optional<std::string> presentationArea;
        std::optional<QVXInsertOccurrence> insertOccurrence;
        std::optional<std::string> ownerTrackID;
        std::optional<std::string> relatedTrackID;
        std::optional<QVXInsertReportOwner> insertContentOwner;
        // A log line held back until it is known which inserts are left out.
        std::optional<std::string> deferredLogLine;

        Entry() = default;
        // The constructor of target preflight and target projections.
        Entry(Severity severity, std::string category, std::optional<std::string> track,
              std::optional<std::string> clip, std::optional<double> position, std::string message,
              std::optional<std::string> problem = std::nullopt,
              std::optional<std::string> explanation = std::nullopt,
              std::optional<std::string> subject = std::nullopt,
              std::optional<UserMessage> userMessage = std::nullopt,
              bool isPresentationReady = false,
              std::optional<std::string> presentationArea = std::nullopt,
              std::optional<QVXInsertOccurrence> insertOccurrence = std::nullopt);
        // An entry that carries a conversion notice; a notice about clips silent past their
        // file's end without a message of its own gets the Pro Tools message derived from it.
        Entry(Severity severity, std::string category, const QVXConversionNotice& notice,
              std::optional<std::string> track = std::nullopt,
              std::optional<std::string> clip = std::nullopt);

        // The entry as one line: "[category] track 'T' / clip 'C' @ hh:mm:ss: message", the
        // parts without a value left out. A position that is not finite, or whose hours do
        // not fit a 64-bit integer, prints as "--:--:--".
        std::string description() const;
        // Whether the entry belongs in the conversion log only; an error never does.
        bool isLogOnly() const;
        // The user-facing copy by which the source-issue ledger groups entries.
        QVXSourceIssueCopy sourceIssueCopy() const;

        bool operator==(const Entry&) const = default;
    };

    std::vector<std::string> retainedReadFailures;
    std::vector<QVXSourceReadIssue> retainedReadIssues;
    std::unordered_map<QVXSourceIssueCopy, std::vector<std::optional<QVXInsertReportOwner>>>
        sourceIssueLedger;
    std::optional<RPPConvertTarget> targetFormat;
    std::int64_t trackCount = 0;
    std::int64_t clipCount = 0;
    std::int64_t fadeCount = 0;
    std::int64_t markerCount = 0;
    std::int64_t busCount = 0;
    std::int64_t sendCount = 0;
    std::int64_t videoTrackCount = 0;
    std::int64_t videoClipCount = 0;
    std::int64_t videoFileCount = 0;
    // Hz; 0 when not known.
    std::int64_t sessionSampleRate = 0;
    SROrigin sessionSampleRateOrigin = SROrigin::fromRPP;
    std::string frameRate;
    std::string reaperVersion;
    std::optional<double> panLawDB;
    std::optional<double> initialTempoBPM;
    std::string initialMeter;
    std::int64_t tempoMeterPointCount = 0;
    std::optional<double> sessionStartSeconds;
    std::optional<std::string> sessionStartTC;
    std::optional<double> sessionLengthSeconds;
    std::int64_t audioFileCount = 0;
    std::vector<Entry> entries;

    // The format of `targetFormat`; Pro Tools when there is none.
    DAWFormat targetDAWFormat() const;

    void addInfo(std::string category, std::optional<std::string> track,
                 std::optional<std::string> clip, std::optional<double> position,
                 std::optional<std::string> problem, std::optional<UserMessage> userMessage,
                 std::string message);
    void addWarning(std::string category, std::optional<std::string> track,
                    std::optional<std::string> clip, std::optional<double> position,
                    std::optional<std::string> problem, std::optional<UserMessage> userMessage,
                    std::string message);
    void addEntry(Entry::Severity severity, std::string category, std::optional<std::string> track,
                  std::optional<std::string> clip, std::optional<double> position,
                  std::optional<std::string> problem, std::optional<UserMessage> userMessage,
                  std::string message);
    void addError(std::string category, std::optional<std::string> track,
                  std::optional<std::string> clip, std::optional<double> position,
                  std::string message);

    // From entry `index` to the end, sets the owner where it is absent. `index` must lie in
    // 0 ... entries.size().
    void assignOwnerTrackID(const std::optional<std::string>& trackID, std::size_t index);
    // From entry `index` to the end, replaces both identities.
    void assignTrackIDs(const std::optional<std::string>& owner,
                        const std::optional<std::string>& related, std::size_t index);

    // The text summary; entries meant for the log only go to `log` first, in report order.
    std::string renderText(const std::function<void(const Entry&)>& log) const;
    // The same, logging those entries' descriptions to the conversion log.
    std::string renderText() const;

    // Copies the ten counts and the length.
    void apply(const RPPPreflightProjection::Statistics& statistics);
    // Drops every entry, retained issue and ledger row of the given tracks.
    void removeDiagnostics(const std::set<std::string>& trackIDs);
    // Drops the excluded tracks' diagnostics, then takes the counts from `session`; the
    // session length and the marker count stay.
    void refreshStatistics(const QVXSession& session, const std::set<std::string>& trackIDs);
    // One ledger element per entry, keyed by its source-issue copy.
    void recordSourceIssues(const std::vector<Entry>& sourceEntries);
    // Writes the held-back log lines of every entry whose insert is not among `omitted`.
    void logDeferredLines(const std::unordered_set<QVXInsertReportOwner>& omitted) const;
    // Throws RPPMIDIPoolIdentityError when an error entry says the MIDI pool ownership is
    // ambiguous.
    void checkMIDIPoolIdentity() const;

    bool operator==(const RPPPreflightReport&) const = default;
};

// The severity's text: "info", "warn" or "error".
std::string_view severityName(RPPPreflightReport::Entry::Severity severity);

}  // namespace mavrelund
