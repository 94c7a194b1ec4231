#include "core/fades/QVXFadeCurveLaw.hpp"

#include "core/fades/QVXFadeCurveTables.hpp"
#include "core/model/QVXError.hpp"
#include "core/model/QVXReadingForm.hpp"
#include "platform/json/JSONReader.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>

namespace mavrelund::QVXFadeCurveLaw {
namespace {

namespace Form = QVXReadingForm;

constexpr std::size_t reaperTableSize = 210;
constexpr std::size_t reaperGainCount = 21;
constexpr std::size_t nativeTableSize = 148;
constexpr std::size_t nativeGainCount = 101;
constexpr std::size_t reducedStep = 5;
constexpr int candidateSteps = 16;

const std::vector<double> defaultTriple = {1, 0, 0};
const std::vector<double> defaultTail = {1, 0, 0, 1, 0, 0};

constexpr double infinity = std::numeric_limits<double>::infinity();

// The tables are part of the program; one that does not decode is a broken build.
[[noreturn]] void brokenTable(const char* table, const char* reason) {
    std::fprintf(stderr, "Built-in fade table %s is broken: %s\n", table, reason);
    std::abort();
}

std::vector<double> doubles(const JSONValue& value, const std::string& path) {
    return Form::array(value, path, Form::number);
}

std::int16_t signed16(const JSONValue& value, const std::string& path) {
    const std::int64_t result = Form::integer(value, path);
    if (result < -32768 || result > 32767)
        throw QVXError::invalidValue(path, "out of range for a signed 16-bit integer");
    return static_cast<std::int16_t>(result);
}

JSONValue jsonArray(const std::vector<double>& values) {
    JSONArray array;
    array.reserve(values.size());
    for (const double value : values)
        array.emplace_back(value);
    return array;
}

std::vector<ReaperCurve> decodeReaperTable() {
    try {
        const JSONValue document = JSONReader::parse(QVXFadeCurveTables::reaperGainTableJSON());
        std::vector<ReaperCurve> table =
            Form::array(document, "$", [](const JSONValue& entry, const std::string& path) {
                return ReaperCurve::fromJSON(entry, path);
            });
        if (table.size() != reaperTableSize)
            brokenTable("REAPER", "wrong number of curves");
        for (const ReaperCurve& curve : table) {
            if (curve.g.size() != reaperGainCount || curve.tail.size() != 6)
                brokenTable("REAPER", "wrong number of gains or tail values");
        }
        return table;
    } catch (const std::exception& error) {
        brokenTable("REAPER", error.what());
    }
}

std::vector<NativeCurve> decodeNativeTable(bool fadeOut) {
    const char* name = fadeOut ? "native fade-out" : "native fade-in";
    try {
        const JSONValue document =
            JSONReader::parse(fadeOut ? QVXFadeCurveTables::nativeFadeOutTableJSON()
                                      : QVXFadeCurveTables::nativeFadeInTableJSON());
        std::vector<NativeCurve> table =
            Form::array(document, "$", [](const JSONValue& entry, const std::string& path) {
                return NativeCurve::fromJSON(entry, path);
            });
        if (table.size() != nativeTableSize)
            brokenTable(name, "wrong number of curves");
        for (const NativeCurve& curve : table) {
            if (curve.g.size() != nativeGainCount)
                brokenTable(name, "wrong number of gains");
        }
        return table;
    } catch (const std::exception& error) {
        brokenTable(name, error.what());
    }
}

std::vector<NativeCurve> reduce(const std::vector<NativeCurve>& full) {
    std::vector<NativeCurve> reduced;
    reduced.reserve(full.size());
    for (const NativeCurve& curve : full) {
        NativeCurve entry = curve;
        entry.g.clear();
        for (std::size_t k = 0; k < curve.g.size(); k += reducedStep)
            entry.g.push_back(curve.g[k]);
        reduced.push_back(std::move(entry));
    }
    return reduced;
}

// The entries of one family and kind, ordered by value.
std::vector<const NativeCurve*> group(const std::vector<NativeCurve>& table, std::uint8_t family,
                                      std::uint8_t kind) {
    std::vector<const NativeCurve*> entries;
    for (const NativeCurve& curve : table) {
        if (curve.family == family && curve.kind == kind)
            entries.push_back(&curve);
    }
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const NativeCurve* a, const NativeCurve* b) { return a->value < b->value; });
    return entries;
}

// hi * t + lo * (1 - t), element by element over the common length.
std::vector<double> interpolate(const std::vector<double>& lo, const std::vector<double>& hi,
                                double t) {
    const std::size_t count = std::min(lo.size(), hi.size());
    std::vector<double> result(count);
    for (std::size_t k = 0; k < count; ++k)
        result[k] = hi[k] * t + lo[k] * (1 - t);
    return result;
}

std::vector<double> reversed(std::vector<double> values) {
    std::reverse(values.begin(), values.end());
    return values;
}

// The gains of one family and kind of a table at `value`, interpolated between the
// neighbouring entries.
std::optional<std::vector<double>> tableGains(const std::vector<NativeCurve>& table,
                                              std::uint8_t family, std::uint8_t kind,
                                              double value) {
    const std::vector<const NativeCurve*> entries = group(table, family, kind);
    std::vector<double> values;
    values.reserve(entries.size());
    for (const NativeCurve* entry : entries)
        values.push_back(entry->value);
    const std::optional<std::pair<double, double>> around = bracket(value, values);
    if (!around)
        return std::nullopt;
    const auto first = [&](double wanted) {
        return *std::find_if(entries.begin(), entries.end(),
                             [&](const NativeCurve* entry) { return entry->value == wanted; });
    };
    const NativeCurve* lower = first(around->first);
    const NativeCurve* upper = first(around->second);
    if (around->first == around->second)
        return lower->g;
    return interpolate(lower->g, upper->g,
                       (value - around->first) / (around->second - around->first));
}

std::optional<std::vector<double>> slotGains(const QVXCurveSlot& slot, bool fadeOut,
                                             const std::vector<NativeCurve>& fadeInTable,
                                             const std::vector<NativeCurve>& fadeOutTable) {
    if (slot.kind != 0 && slot.kind != 1)
        return std::nullopt;
    const std::uint8_t family = slot.family == 3 ? 2 : slot.family;
    if (fadeOut && family == 1 && slot.kind == 1)
        return tableGains(fadeOutTable, family, slot.kind, slot.value);
    const double value = fadeOut && slot.kind == 0 ? -static_cast<double>(slot.value)
                                                   : static_cast<double>(slot.value);
    std::optional<std::vector<double>> gains = tableGains(fadeInTable, family, slot.kind, value);
    if (gains && fadeOut)
        return reversed(std::move(*gains));
    return gains;
}

bool isAnalyticFamily(double family) {
    return family == 0 || family == 1 || family == 1.5 || family == 2 || family == 3 || family == 4;
}

bool isQuadraticBaseFamily(double family) {
    return family == 1 || family == 1.5;
}

double baseCurve(double family, double x) {
    return isQuadraticBaseFamily(family) ? 1 - std::pow(1 - x, 2) : x;
}

double power(double family) {
    return family == 2 ? 2 : 4;
}

std::vector<double> withDefaultTail(std::vector<double> triple) {
    triple.insert(triple.end(), {1, 0, 0});
    return triple;
}

// The bilinear lookup of a new-parameters tail in the grid of shapes and tensions.
std::optional<std::vector<double>> newParameterGains(const std::vector<double>& tail) {
    if (tail[0] != 0)
        return std::nullopt;
    std::vector<const ReaperCurve*> candidates;
    std::vector<double> shapes;
    std::vector<double> tensions;
    for (const ReaperCurve& curve : reaperGainTable()) {
        if (curve.newParameters && curve.tail.size() == 6 && curve.tail[0] == 0) {
            candidates.push_back(&curve);
            shapes.push_back(curve.tail[1]);
            tensions.push_back(curve.tail[2]);
        }
    }
    const std::optional<std::pair<double, double>> s = bracket(tail[1], shapes);
    const std::optional<std::pair<double, double>> t = bracket(tail[2], tensions);
    if (!s || !t)
        return std::nullopt;
    const auto corner = [&](double shape, double tension) -> const ReaperCurve* {
        for (const ReaperCurve* curve : candidates) {
            if (curve->tail[1] == shape && curve->tail[2] == tension)
                return curve;
        }
        return nullptr;
    };
    const ReaperCurve* s0t0 = corner(s->first, t->first);
    const ReaperCurve* s1t0 = corner(s->second, t->first);
    const ReaperCurve* s0t1 = corner(s->first, t->second);
    const ReaperCurve* s1t1 = corner(s->second, t->second);
    if (!s0t0 || !s1t0 || !s0t1 || !s1t1)
        return std::nullopt;
    const double u = s->first == s->second ? 0 : (tail[1] - s->first) / (s->second - s->first);
    const double v = t->first == t->second ? 0 : (tail[2] - t->first) / (t->second - t->first);
    return interpolate(interpolate(s0t0->g, s1t0->g, u), interpolate(s0t1->g, s1t1->g, u), v);
}

// The 21 samples that both gainSamples and nativeSlot start from, in fade-in orientation;
// `newParameterCurve` tells which branch produced them.
struct SourceSamples {
    std::vector<double> gains;
    std::vector<double> triple;
    bool newParameterCurve = false;
    // The fade-in-equivalent curvature of a classic curve.
    double fadeInCurvature = 0;
};

std::optional<SourceSamples> sourceSamples(const std::optional<std::vector<double>>& rawFields,
                                           std::optional<bool> newParameters, bool fadeOut,
                                           bool automatic, double family, double curvature) {
    SourceSamples result;
    result.triple = tailParameters(rawFields, automatic);
    if (newParameters.value_or(false) && result.triple[0] == 0) {
        std::vector<double> triple = result.triple;
        if (fadeOut)
            triple[1] = -triple[1];
        std::optional<std::vector<double>> gains =
            reaperGains(withDefaultTail(triple), true, family, 0);
        if (!gains)
            return std::nullopt;
        result.gains = std::move(*gains);
        result.newParameterCurve = true;
        return result;
    }
    result.fadeInCurvature = fadeOut ? -curvature : curvature;
    std::optional<std::vector<double>> gains =
        reaperGains(withDefaultTail(result.triple), false, family, result.fadeInCurvature);
    if (!gains)
        return std::nullopt;
    result.gains = std::move(*gains);
    return result;
}

QVXCurveSlot slotOf(std::uint8_t family, std::uint8_t kind, std::int16_t value) {
    return QVXCurveSlot{family, kind, value, kind, value};
}

std::int64_t roundHalfEven(double value) {
    double rounded = std::floor(value);
    const double fraction = value - rounded;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0))
        rounded += 1;
    return static_cast<std::int64_t>(rounded);
}

std::int16_t clampedValue(double value) {
    if (!(value > -32768))
        return -32768;
    if (!(value < 32767))
        return 32767;
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(roundHalfEven(value), -32768, 32767));
}

std::vector<ProjectionCandidate> buildCandidates(const std::vector<NativeCurve>& table,
                                                 std::uint8_t family, std::uint8_t kind) {
    const std::vector<const NativeCurve*> entries = group(table, family, kind);
    std::vector<ProjectionCandidate> candidates;
    for (std::size_t pair = 0; pair + 1 < entries.size(); ++pair) {
        const NativeCurve& lo = *entries[pair];
        const NativeCurve& hi = *entries[pair + 1];
        for (int j = 0; j <= candidateSteps; ++j) {
            const double t = static_cast<double>(j) / candidateSteps;
            candidates.push_back(
                {interpolate(lo.g, hi.g, t), clampedValue(t * hi.value + (1 - t) * lo.value)});
        }
    }
    return candidates;
}

struct CandidateLists {
    std::array<std::vector<ProjectionCandidate>, 4> fadeIn;  // (1,0), (1,1), (2,0), (2,1)
    std::vector<ProjectionCandidate> fadeOutFamily1Kind1;
};

const CandidateLists& candidateLists() {
    static const CandidateLists lists = [] {
        CandidateLists built;
        const std::vector<NativeCurve>& fadeIn = reducedNativeTable(false);
        built.fadeIn[0] = buildCandidates(fadeIn, 1, 0);
        built.fadeIn[1] = buildCandidates(fadeIn, 1, 1);
        built.fadeIn[2] = buildCandidates(fadeIn, 2, 0);
        built.fadeIn[3] = buildCandidates(fadeIn, 2, 1);
        built.fadeOutFamily1Kind1 = buildCandidates(reducedNativeTable(true), 1, 1);
        return built;
    }();
    return lists;
}

bool allFinite(const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool allows(const std::optional<std::set<std::uint8_t>>& allowedFamilies, std::uint8_t family) {
    return !allowedFamilies || allowedFamilies->count(family) != 0;
}

// The table entry of least deviation from a curve in fade-in orientation, turned into a
// fade-out curve when asked.
ReaperCurve nearestEntry(const std::vector<double>& samples, bool fadeOut) {
    const std::vector<ReaperCurve>& table = reaperGainTable();
    const ReaperCurve* best = &table.front();
    double bestError = maxDeviation(samples, best->g);
    for (std::size_t index = 1; index < table.size(); ++index) {
        const double error = maxDeviation(samples, table[index].g, bestError);
        if (error < bestError) {
            best = &table[index];
            bestError = error;
        }
    }
    ReaperCurve result = *best;
    result.analyticExtrapolation = false;
    if (fadeOut) {
        result.curvature = -result.curvature;
        if (result.newParameters && result.tail.size() > 1)
            result.tail[1] = -result.tail[1];
    }
    return result;
}

}  // namespace

// ---- JSON forms ----

JSONValue ReaperCurve::toJSON() const {
    JSONObject object;
    object.set("family", family);
    object.set("curvature", curvature);
    object.set("tail", jsonArray(tail));
    object.set("newParameters", newParameters);
    object.set("g", jsonArray(g));
    object.set("analyticExtrapolation", analyticExtrapolation);
    return object;
}

ReaperCurve ReaperCurve::fromJSON(const JSONValue& value, const std::string& path) {
    const JSONObject& object = Form::object(value, path);
    ReaperCurve curve;
    curve.family = Form::requiredMember(object, "family", path, Form::number);
    curve.curvature = Form::requiredMember(object, "curvature", path, Form::number);
    curve.tail = Form::requiredMember(object, "tail", path, doubles);
    curve.newParameters = Form::requiredMember(object, "newParameters", path, Form::boolean);
    curve.g = Form::requiredMember(object, "g", path, doubles);
    curve.analyticExtrapolation =
        Form::optionalMember(object, "analyticExtrapolation", path, Form::boolean).value_or(false);
    return curve;
}

JSONValue NativeCurve::toJSON() const {
    JSONObject object;
    object.set("family", static_cast<std::int64_t>(family));
    object.set("kind", static_cast<std::int64_t>(kind));
    object.set("value", static_cast<std::int64_t>(value));
    object.set("g", jsonArray(g));
    return object;
}

NativeCurve NativeCurve::fromJSON(const JSONValue& value, const std::string& path) {
    const JSONObject& object = Form::object(value, path);
    NativeCurve curve;
    curve.family = Form::requiredMember(object, "family", path, Form::byte);
    curve.kind = Form::requiredMember(object, "kind", path, Form::byte);
    curve.value = Form::requiredMember(object, "value", path, signed16);
    curve.g = Form::requiredMember(object, "g", path, doubles);
    return curve;
}

// ---- Tables ----

const std::vector<ReaperCurve>& reaperGainTable() {
    static const std::vector<ReaperCurve> table = decodeReaperTable();
    return table;
}

const std::vector<NativeCurve>& nativeTable(bool fadeOut) {
    static const std::vector<NativeCurve> fadeInTable = decodeNativeTable(false);
    static const std::vector<NativeCurve> fadeOutTable = decodeNativeTable(true);
    return fadeOut ? fadeOutTable : fadeInTable;
}

const std::vector<NativeCurve>& reducedNativeTable(bool fadeOut) {
    static const std::vector<NativeCurve> fadeInTable = reduce(nativeTable(false));
    static const std::vector<NativeCurve> fadeOutTable = reduce(nativeTable(true));
    return fadeOut ? fadeOutTable : fadeInTable;
}

const std::vector<ProjectionCandidate>& projectionCandidates(std::uint8_t family, std::uint8_t kind,
                                                             bool fromFadeOutTable) {
    static const std::vector<ProjectionCandidate> none;
    const CandidateLists& lists = candidateLists();
    if (fromFadeOutTable)
        return family == 1 && kind == 1 ? lists.fadeOutFamily1Kind1 : none;
    if ((family != 1 && family != 2) || kind > 1)
        return none;
    return lists.fadeIn[static_cast<std::size_t>((family - 1) * 2 + kind)];
}

// ---- REAPER side ----

std::vector<double> tailParameters(const std::optional<std::vector<double>>& rawFields,
                                   bool automatic) {
    if (!rawFields || rawFields->size() < 13)
        return defaultTriple;
    const std::vector<double>& fields = *rawFields;
    const double ownLength = fields[1];
    const double automaticLength = fields[2];
    const auto triple = [&](std::size_t first) {
        return std::vector<double>(fields.begin() + static_cast<std::ptrdiff_t>(first),
                                   fields.begin() + static_cast<std::ptrdiff_t>(first + 3));
    };
    if (ownLength > 0 && automaticLength == 0)
        return triple(7);
    if ((ownLength == 0 && automaticLength > 0) || automatic)
        return triple(10);
    return triple(7);
}

std::optional<std::pair<double, double>> bracket(double x, const std::vector<double>& values) {
    std::optional<double> lower;
    std::optional<double> upper;
    for (const double value : values) {
        if (value <= x && (!lower || value > *lower))
            lower = value;
        if (value >= x && (!upper || value < *upper))
            upper = value;
    }
    if (!lower || !upper)
        return std::nullopt;
    return std::pair{*lower, *upper};
}

std::optional<std::vector<double>> measuredReaperGains(const std::vector<double>& tail,
                                                       bool newParameters, double family,
                                                       double curvature) {
    std::vector<const ReaperCurve*> candidates;
    std::vector<double> curvatures;
    for (const ReaperCurve& curve : reaperGainTable()) {
        if (curve.family == family && curve.tail == tail && curve.newParameters == newParameters) {
            candidates.push_back(&curve);
            curvatures.push_back(curve.curvature);
        }
    }
    const std::optional<std::pair<double, double>> around = bracket(curvature, curvatures);
    if (!around)
        return std::nullopt;
    const auto first = [&](double wanted) {
        return *std::find_if(candidates.begin(), candidates.end(),
                             [&](const ReaperCurve* curve) { return curve->curvature == wanted; });
    };
    const ReaperCurve* lower = first(around->first);
    if (around->first == around->second)
        return lower->g;
    const ReaperCurve* upper = first(around->second);
    return interpolate(lower->g, upper->g,
                       (curvature - around->first) / (around->second - around->first));
}

std::optional<std::vector<double>> reaperGains(const std::vector<double>& tail, bool newParameters,
                                               double family, double curvature) {
    if (tail.size() != 6)
        return std::nullopt;
    if (newParameters)
        return newParameterGains(tail);
    if (!(std::fabs(curvature) <= 1))
        return std::nullopt;
    if (tail != defaultTail || !isAnalyticFamily(family))
        return measuredReaperGains(tail, false, family, curvature);

    const double w = std::fabs(curvature);
    const double p = power(family);
    std::optional<std::vector<double>> bentRow;
    if (curvature < 0 && isQuadraticBaseFamily(family))
        bentRow = measuredReaperGains(defaultTail, false, 1, -1);
    std::vector<double> gains(reaperGainCount);
    for (std::size_t k = 0; k < reaperGainCount; ++k) {
        const double x = static_cast<double>(k) / 20;
        const double base = baseCurve(family, x);
        double shape = 0;
        if (curvature >= 0)
            shape = std::pow(x, p);
        else if (!isQuadraticBaseFamily(family))
            shape = 1 - std::pow(1 - x, p);
        else
            shape = bentRow && k < bentRow->size() ? (*bentRow)[k] : base;
        gains[k] = shape * w + base * (1 - w);
    }
    return gains;
}

std::optional<GainSamples> gainSamples(const std::optional<std::vector<double>>& rawFields,
                                       std::optional<bool> newParameters, bool fadeOut,
                                       bool automatic, double family, double curvature) {
    std::optional<SourceSamples> source =
        sourceSamples(rawFields, newParameters, fadeOut, automatic, family, curvature);
    if (!source)
        return std::nullopt;
    const double f = source->fadeInCurvature;
    const bool analytic = !source->newParameterCurve && source->triple == defaultTriple &&
                          ((family == 0 || family == 2 || family == 3 || family == 4) ||
                           (isQuadraticBaseFamily(family) && f >= 0));
    if (!analytic) {
        std::vector<double> values = std::move(source->gains);
        if (fadeOut)
            std::reverse(values.begin(), values.end());
        return GainSamples{std::move(values), SampleProvenance::measuredSource21};
    }
    const double w = std::fabs(curvature);
    const double p = power(family);
    std::vector<double> values(nativeGainCount);
    for (std::size_t k = 0; k < nativeGainCount; ++k) {
        const double x = static_cast<double>(k) / 100;
        const double shape = f >= 0 ? std::pow(x, p) : 1 - std::pow(1 - x, p);
        values[k] = shape * w + baseCurve(family, x) * (1 - w);
    }
    if (fadeOut)
        std::reverse(values.begin(), values.end());
    return GainSamples{std::move(values), SampleProvenance::analytic};
}

std::vector<double> samplePositions(const std::vector<double>& gains) {
    const std::size_t count = gains.size();
    if (count == 0)
        return {};
    if (count == 1)
        return {0.0};
    std::vector<double> positions(count);
    for (std::size_t k = 0; k < count; ++k)
        positions[k] = static_cast<double>(k) / static_cast<double>(count - 1);
    return positions;
}

// ---- Native side ----

std::optional<std::vector<double>> nativeGains(const QVXCurveSlot& slot, bool fadeOut) {
    return slotGains(slot, fadeOut, reducedNativeTable(false), reducedNativeTable(true));
}

std::optional<GainSamples> nativeGainSamples(const QVXCurveSlot& slot, bool fadeOut) {
    std::optional<std::vector<double>> gains =
        slotGains(slot, fadeOut, nativeTable(false), nativeTable(true));
    if (!gains)
        return std::nullopt;
    return GainSamples{std::move(*gains), SampleProvenance::measuredNative101};
}

double maxDeviation(const std::vector<double>& a, const std::vector<double>& b, double cap) {
    if (a.empty() || b.empty())
        return infinity;
    const std::size_t count = std::min(a.size(), b.size());
    double largest = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const double difference = std::fabs(a[k] - b[k]);
        if (difference > largest)
            largest = difference;
        if (largest > cap)
            return largest;
    }
    return largest;
}

std::optional<QVXCurveSlot> projectToNativeSlot(
    const std::vector<double>& samples, bool fadeOut,
    const std::optional<std::set<std::uint8_t>>& allowedFamilies) {
    if (samples.size() != reaperGainCount || !allFinite(samples))
        return std::nullopt;
    const std::vector<double> mirrored = reversed(samples);
    bool found = false;
    double bestError = infinity;
    QVXCurveSlot best;
    std::int16_t bestValue = 0;
    for (const std::uint8_t family : {std::uint8_t{1}, std::uint8_t{2}}) {
        if (!allows(allowedFamilies, family))
            continue;
        for (const std::uint8_t kind : {std::uint8_t{0}, std::uint8_t{1}}) {
            const bool fromFadeOut = fadeOut && family == 1 && kind == 1;
            const std::vector<double>& compared = fromFadeOut ? mirrored : samples;
            for (const ProjectionCandidate& candidate :
                 projectionCandidates(family, kind, fromFadeOut)) {
                const double error =
                    maxDeviation(compared, candidate.g, found ? bestError : infinity);
                if (!found || error < bestError) {
                    found = true;
                    bestError = error;
                    best.family = family;
                    best.kind = kind;
                    bestValue = candidate.value;
                }
            }
        }
    }
    if (!found)
        return std::nullopt;
    std::int16_t value = bestValue;
    if (fadeOut && best.kind == 0)
        value = bestValue == -32768 ? std::int16_t{32767} : static_cast<std::int16_t>(-bestValue);
    return slotOf(best.family, best.kind, value);
}

std::optional<QVXCurveSlot> nativeSlot(const std::optional<std::vector<double>>& rawFields,
                                       std::optional<bool> newParameters, bool fadeOut,
                                       const std::optional<std::set<std::uint8_t>>& allowedFamilies,
                                       bool automatic, double family, double curvature) {
    const std::optional<SourceSamples> source =
        sourceSamples(rawFields, newParameters, fadeOut, automatic, family, curvature);
    if (!source)
        return std::nullopt;
    if (source->newParameterCurve || source->triple != defaultTriple || !allows(allowedFamilies, 2))
        return projectToNativeSlot(source->gains, fadeOut, allowedFamilies);

    const bool zero = curvature == 0;
    const bool unit = std::fabs(curvature) == 1;
    const double f = source->fadeInCurvature;
    // A kind-0 slot of a fade-out names Pro Tools' fade-out curve, the mirror of the fade-in
    // at the negated value.
    const auto kindZero = [&](std::int16_t value) {
        return slotOf(2, 0, fadeOut ? static_cast<std::int16_t>(-value) : value);
    };
    const bool linearFamily = family == 0 || family == 3 || family == 4;
    if (family == 1.1 && zero && allows(allowedFamilies, 1))
        return slotOf(1, 0, 0);
    if (linearFamily && zero)
        return slotOf(2, 0, 0);
    if (linearFamily && unit)
        return kindZero(f > 0 ? 4096 : -4096);
    if (family == 2 && unit)
        return kindZero(f > 0 ? 1365 : -1365);
    if (isQuadraticBaseFamily(family) && zero)
        return kindZero(-1365);
    if (family == 5 && zero)
        return slotOf(2, 1, 960);
    if (family == 5.1 && zero)
        return slotOf(2, 1, 4096);
    return projectToNativeSlot(source->gains, fadeOut, allowedFamilies);
}

std::optional<double> fitError(const std::optional<std::vector<double>>& rawFields,
                               std::optional<bool> newParameters, bool fadeOut,
                               const QVXCurveSlot& slot, bool automatic, double family,
                               double curvature) {
    std::optional<SourceSamples> source =
        sourceSamples(rawFields, newParameters, fadeOut, automatic, family, curvature);
    if (!source)
        return std::nullopt;
    const std::optional<std::vector<double>> native = nativeGains(slot, fadeOut);
    if (!native)
        return std::nullopt;
    if (fadeOut)
        std::reverse(source->gains.begin(), source->gains.end());
    return maxDeviation(source->gains, *native);
}

std::optional<ReaperCurve> nearestReaperCurve(const std::vector<double>& samples, bool fadeOut) {
    const std::vector<ReaperCurve>& table = reaperGainTable();
    if (samples.size() != table.front().g.size() || !allFinite(samples))
        return std::nullopt;
    return nearestEntry(samples, fadeOut);
}

std::optional<ReaperCurve> nearestReaperCurve(const QVXCurveSlot& slot, bool fadeOut) {
    const double value = fadeOut && slot.kind == 0 ? -static_cast<double>(slot.value)
                                                   : static_cast<double>(slot.value);
    const bool fromFadeOut = fadeOut && slot.family == 1 && slot.kind == 1;
    std::optional<std::vector<double>> curve =
        tableGains(reducedNativeTable(fromFadeOut), slot.family, slot.kind, value);
    bool analytic = false;
    if (curve) {
        if (fromFadeOut)
            std::reverse(curve->begin(), curve->end());
    } else if (slot.family == 2 && slot.kind == 0) {
        // Beyond the table (a kind-0 fade-out of -32768): the power law itself.
        const double e = 1 + 6 * std::fabs(value) / 8192;
        curve.emplace(reaperGainCount);
        for (std::size_t k = 0; k < reaperGainCount; ++k) {
            const double x = static_cast<double>(k) / 20;
            (*curve)[k] = value >= 0 ? std::pow(x, e) : 1 - std::pow(1 - x, e);
        }
        analytic = true;
    } else if (slot.family == 1 && slot.kind == 0 && slot.value == -32768) {
        curve = tableGains(reducedNativeTable(true), 1, 0, -32768);
        if (!curve)
            return std::nullopt;
        std::reverse(curve->begin(), curve->end());
    } else {
        return std::nullopt;
    }
    ReaperCurve result = nearestEntry(*curve, fadeOut);
    result.analyticExtrapolation = analytic;
    return result;
}

}  // namespace mavrelund::QVXFadeCurveLaw
