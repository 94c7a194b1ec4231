#include "core/messages/QVXInsertOccurrence.hpp"

#include "core/messages/QVXInsertReportOwner.hpp"
#include "platform/HashCombine.hpp"

#include <utility>

namespace mavrelund {
namespace {

// The instance part shared by both records: the source's own instance identifier when
// both sides have one, otherwise (neither has one) the native identities.
bool sameInstance(const std::optional<std::string>& leftInstance, const std::string& leftNative,
                  const std::optional<std::string>& rightInstance, const std::string& rightNative) {
    if (leftInstance.has_value() != rightInstance.has_value())
        return false;
    if (leftInstance)
        return *leftInstance == *rightInstance;
    return leftNative == rightNative;
}

void hashInstance(std::size_t& seed, const std::optional<std::string>& instance,
                  const std::string& native) {
    hashCombine(seed, instance.has_value());
    hashCombine(seed, instance ? *instance : native);
}

}  // namespace

bool QVXInsertOccurrence::operator==(const QVXInsertOccurrence& other) const {
    return trackOrdinal == other.trackOrdinal && slot == other.slot &&
           sameInstance(sourceInstanceID, nativeIdentity, other.sourceInstanceID,
                        other.nativeIdentity);
}

std::size_t QVXInsertOccurrence::hashValue() const {
    std::size_t seed = 0;
    hashCombine(seed, trackOrdinal.has_value());
    if (trackOrdinal)
        hashCombine(seed, *trackOrdinal);
    hashCombine(seed, slot);
    hashInstance(seed, sourceInstanceID, nativeIdentity);
    return seed;
}

QVXInsertReportOwner QVXInsertReportOwner::of(std::string trackID,
                                              const QVXInsertOccurrence& occurrence) {
    QVXInsertReportOwner owner;
    owner.trackID = std::move(trackID);
    owner.slot = occurrence.slot;
    owner.sourceInstanceID = occurrence.sourceInstanceID;
    owner.nativeIdentity = occurrence.nativeIdentity;
    return owner;
}

bool QVXInsertReportOwner::operator==(const QVXInsertReportOwner& other) const {
    return trackID == other.trackID && slot == other.slot &&
           sameInstance(sourceInstanceID, nativeIdentity, other.sourceInstanceID,
                        other.nativeIdentity);
}

std::size_t QVXInsertReportOwner::hashValue() const {
    std::size_t seed = 0;
    hashCombine(seed, trackID);
    hashCombine(seed, slot);
    hashInstance(seed, sourceInstanceID, nativeIdentity);
    return seed;
}

}  // namespace mavrelund
