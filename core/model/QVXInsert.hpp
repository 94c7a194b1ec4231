#pragma once

#include "core/messages/QVXInsertOccurrence.hpp"
#include "core/model/PluginLaneLabel.hpp"
#include "core/model/QVXInsertParam.hpp"
#include "core/model/QVXPTXInsertSourceObservation.hpp"
#include "core/model/QVXPluginSourceEndpoint.hpp"
#include "core/model/QVXRPPInsertSourceObservation.hpp"
#include "core/model/QVXSteinbergBusTopology.hpp"
#include "core/model/QVXSteinbergInsertRouting.hpp"
#include "core/model/QVXSteinbergInsertSource.hpp"
#include "platform/Bytes.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// One plug-in insert of a track, of the master output or of a surround panner carried as a
// plug-in. A common core that every reader fills as far as it can, then groups of fields
// that one source format fills and its writer or the plug-in conversion reads back. A
// reader leaves every field it does not know at its default.
struct QVXInsert {
    // 0-based position in its chain: 0...15, any non-negative value for a surround
    // panner's carrier insert.
    std::int64_t slot = 0;
    std::string name;
    // "VST3", "VST", "AAX", ...
    std::string format;
    // The plug-in's identity string in the source.
    std::string identifier;
    // The source session's own identifier of this plug-in instance, when it has one.
    std::optional<std::string> sourceInstanceID;

    // What the reader saw of the plug-in.
    std::optional<QVXPluginSourceEndpoint> sourceEndpoint;
    std::optional<QVXRPPVST3InsertSourceObservation> rppVST3SourceObservation;
    std::optional<QVXRPPAUInsertSourceObservation> rppAUSourceObservation;
    std::optional<QVXRPPVST2InsertSourceObservation> rppVST2SourceObservation;
    std::optional<QVXPTXInsertSourceObservation> ptxSourceObservation;
    // Recorded instead of `ptxSourceObservation` when the AAX identity was inconsistent.
    std::optional<QVXPTXInsertSourceObservationIssue> ptxSourceObservationIssue;

    bool bypassed = false;
    // Present together or not at all.
    std::optional<std::int64_t> declaredInputChannels;
    std::optional<std::int64_t> declaredOutputChannels;
    std::optional<std::string> ptxDeclaredInputFormat;
    std::optional<std::string> ptxDeclaredOutputFormat;
    // AAX manufacturer, product and plug-in (type) codes: four-character codes.
    std::optional<std::string> makerCode;
    std::optional<std::string> productCode;
    std::optional<std::string> typeCode;
    // The plug-in's state as the source stores it.
    std::optional<Bytes> state;

    // Cubase/Nuendo source record, speaker routing and bus topology.
    std::optional<QVXSteinbergInsertSource> steinbergSource;
    std::optional<QVXSteinbergInsertRouting> steinbergRouting;
    std::optional<QVXSteinbergBusTopology> steinbergBusTopology;

    // In the source's order.
    std::vector<QVXInsertParam> params;

    // REAPER: the opening line of the plug-in's chunk in the FX chain (its first word names
    // the chunk kind), the chunk's body lines, the FXID and the preset name.
    std::string hostLine;
    std::string hostBody;
    std::string hostFXID;
    std::string presetName;
    // REAPER: the wet amount, where stated; never present when it was stated unreadably.
    std::optional<double> wet;
    bool wetUnreadable = false;
    bool offline = false;

    // Pro Tools: the insert slot's record as stored, the bus feeding the side-chain key
    // input, the multi-mono instance count (2...16) and whether those are unlinked, and
    // the maker record, settings entry and parameter declarations as stored.
    std::optional<Bytes> ptSlotBody;
    std::optional<std::string> ptxKeyInputBus;
    std::optional<std::int64_t> ptMultiMonoChannels;
    bool ptMultiMonoUnlinked = false;
    std::optional<Bytes> ptMakerRecord;
    std::optional<Bytes> ptSettingsEntry;
    std::optional<Bytes> ptParameterDeclarations;

    explicit QVXInsert(std::int64_t slot) : slot(slot) {}

    // The present codes among maker, product and type code, in that order, joined with
    // "/"; none when all three are absent. A present empty code still takes its place.
    std::optional<std::string> codeLabel() const;
    // `name`, else the PTX observation's display name, else "Plug-in".
    std::string displayName() const;
    // The label that reports and target diagnostics use: the primary name (as for
    // `displayName`) with the code label in parentheses when there is one; without a
    // primary name the code label, else `identifier`, else "unnamed plug-in".
    std::string reportLabel() const;
    // `format`, else "AAX" when the insert has codes, else empty.
    std::string effectiveFormat() const;

    // Gives every parameter without a report lane the lane that messages name it by: its
    // name (its id when the name is empty) and its position in `params`, from 0.
    // Parameters that already have a lane keep it.
    void assignMissingReportLanes();

    // One label per target lane name, in order. When the target gave exactly one name per
    // automated parameter (a present, non-empty `lane`), the names pair with those
    // parameters in order; otherwise every label stands for an unnumbered lane of its own
    // name rather than guessing a pairing.
    std::vector<PluginLaneLabel> laneLabels(const std::vector<std::string>& laneNames) const;

    // The key reports and notices name this insert by: its slot and instance identifier, and
    // the native identity of its source endpoint, or its identifier when it has no endpoint.
    QVXInsertOccurrence occurrence(std::optional<std::int64_t> trackOrdinal) const;

    bool operator==(const QVXInsert&) const = default;

    // Defined out of line: the member-wise copies, moves and comparisons of this wide record
    // are compiled once, not in every file that copies or compares one.
    QVXInsert();
    QVXInsert(const QVXInsert&);
    QVXInsert(QVXInsert&&) noexcept;
    QVXInsert& operator=(const QVXInsert&);
    QVXInsert& operator=(QVXInsert&&) noexcept;
    ~QVXInsert();
};
MAVRELUND_FIELDS(QVXInsert, slot, name, format, identifier, sourceInstanceID, sourceEndpoint,
                 rppVST3SourceObservation, rppAUSourceObservation, rppVST2SourceObservation,
                 ptxSourceObservation, ptxSourceObservationIssue, bypassed, declaredInputChannels,
                 declaredOutputChannels, ptxDeclaredInputFormat, ptxDeclaredOutputFormat, makerCode,
                 productCode, typeCode, state, steinbergSource, steinbergRouting,
                 steinbergBusTopology, params, hostLine, hostBody, hostFXID, presetName, wet,
                 wetUnreadable, offline, ptSlotBody, ptxKeyInputBus, ptMultiMonoChannels,
                 ptMultiMonoUnlinked, ptMakerRecord, ptSettingsEntry, ptParameterDeclarations)

}  // namespace mavrelund
