#include "reaper/read/RPPInputValidation.hpp"

#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>

#include "reaper/read/RPPNumericDomain.hpp"

namespace mavrelund::RPPInputValidation {

namespace {

std::string_view reasonText(InvalidNumber::Reason reason) {
    switch (reason) {
        case InvalidNumber::Reason::mustBeFinite:
            return "must be finite";
        case InvalidNumber::Reason::outsideConversionRange:
            return "is outside the supported conversion range";
        case InvalidNumber::Reason::mustBeGreaterThanZero:
            return "must be greater than zero";
    }
    return {};
}

UserMessageReadFailure::Kind kindOf(InvalidNumber::Reason reason) {
    switch (reason) {
        case InvalidNumber::Reason::mustBeFinite:
            return UserMessageReadFailure::Kind::invalid;
        case InvalidNumber::Reason::outsideConversionRange:
            return UserMessageReadFailure::Kind::outOfRange;
        case InvalidNumber::Reason::mustBeGreaterThanZero:
            return UserMessageReadFailure::Kind::notPositive;
    }
    return UserMessageReadFailure::Kind::invalid;
}

[[noreturn]] void fail(const std::string& path, InvalidNumber::Reason reason,
                       UserMessageReadFailure::Field field = UserMessageReadFailure::Field::value) {
    UserMessageReadFailure failure;
    failure.field = field;
    failure.kind = kindOf(reason);
    throw InvalidNumber(path, reason, std::move(failure));
}

std::string pointPath(std::size_t index, std::string_view field) {
    return "$.tempoEnvelope[" + std::to_string(index) + "]." + std::string(field);
}

}  // namespace

InvalidNumber::InvalidNumber(std::string path, Reason reason, UserMessageReadFailure failure)
    : Error("Invalid Reaper project value at " + path + ": " + std::string(reasonText(reason))),
      path_(std::move(path)),
      reason_(reason),
      failure_(std::move(failure)) {}

std::string InvalidNumber::reason() const {
    return std::string(reasonText(reason_));
}

void requireFinite(double value, const std::string& path, UserMessageReadFailure::Field field) {
    if (!std::isfinite(value))
        fail(path, InvalidNumber::Reason::mustBeFinite, field);
}

void validate(const RPPProject& project) {
    // Paths are built only for the failure, so a passing project costs no allocation.
    const double rate = RPPNumericDomain::conversionRate(project);
    if (!std::isfinite(project.tempo))
        fail("$.tempo", InvalidNumber::Reason::mustBeFinite);
    if (!std::isfinite(project.projOffs))
        fail("$.projOffs", InvalidNumber::Reason::mustBeFinite);
    if (!RPPNumericDomain::scaledMagnitude(project.projOffs, rate)) {
        fail("$.projOffs", InvalidNumber::Reason::outsideConversionRange);
    }
    for (std::size_t index = 0; index < project.tempoEnvelope.size(); ++index) {
        const RPPTempoPoint& point = project.tempoEnvelope[index];
        if (!std::isfinite(point.position)) {
            fail(pointPath(index, "position"), InvalidNumber::Reason::mustBeFinite);
        }
        if (!RPPNumericDomain::scaledMagnitude(point.position, rate)) {
            fail(pointPath(index, "position"), InvalidNumber::Reason::outsideConversionRange);
        }
        if (!std::isfinite(point.bpm)) {
            fail(pointPath(index, "bpm"), InvalidNumber::Reason::mustBeFinite);
        }
        if (!(point.bpm > 0)) {
            fail(pointPath(index, "bpm"), InvalidNumber::Reason::mustBeGreaterThanZero);
        }
    }
}

}  // namespace mavrelund::RPPInputValidation
