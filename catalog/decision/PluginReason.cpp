#include "catalog/decision/PluginReason.hpp"

#include <string>

namespace mavrelund {

PluginRegistry::ReasonClass reasonClass(PluginReason reason) {
    using Class = PluginRegistry::ReasonClass;
    switch (reason) {
        case PluginReason::registryUnavailable:
        case PluginReason::channelLayoutUnsupported:
        case PluginReason::reverseStateUnproven:
        case PluginReason::noReaperHostFacts:
        case PluginReason::notInstalled:
        case PluginReason::formatVersionMismatch:
        case PluginReason::pluginTransferUnsupported:
        case PluginReason::noSourceObservation:
        case PluginReason::noRegistryRow:
        case PluginReason::noTargetAuthority:
        case PluginReason::noSteinbergHostFacts:
        case PluginReason::sidechainBusDefaultActive:
        case PluginReason::stateLawUnproven:
        case PluginReason::identityUnproven:
        case PluginReason::identityConflict:
        case PluginReason::noVariantData:
        case PluginReason::variantDisagreement:
        case PluginReason::identityAmbiguous:
        case PluginReason::noAAXCounterpart:
        case PluginReason::noGenuineAAXOccurrence:
        case PluginReason::noAAXInsertType:
            return Class::class_;
        case PluginReason::nativeTypeCollision:
        case PluginReason::stemUnproven:
        case PluginReason::sidechainUnproven:
            return Class::layout;
        case PluginReason::noRegistryVariant:
        case PluginReason::multiMonoChannelsUnsupported:
        case PluginReason::multiMonoUnlinked:
        case PluginReason::multiMonoNotAllowed:
        case PluginReason::multiMonoStateLawUnproven:
        case PluginReason::channelContextMismatch:
        case PluginReason::targetEncodingInvalid:
        case PluginReason::sourceStateUndecodable:
        case PluginReason::vendorChunkMissing:
        case PluginReason::vendorChunkVersionUnproven:
        case PluginReason::activeSetupUnproven:
        case PluginReason::postFaderInsert:
        case PluginReason::trackFormatBeyondSupported:
        case PluginReason::trackFormatUnsupported:
        case PluginReason::stemBytesUndetermined:
        case PluginReason::disabledByUser:
        case PluginReason::localLevelUnavailable:
        case PluginReason::localRelationAmbiguous:
        case PluginReason::localStateUndecodable:
        case PluginReason::pluginConversionDisabled:
        case PluginReason::offlineInsert:
        case PluginReason::unsupportedTrackKind:
        case PluginReason::slotOutOfRange:
        case PluginReason::pluginSubCompMismatch:
        case PluginReason::chainTopologyMismatch:
        case PluginReason::trackWidthConflict:
        case PluginReason::customMappingInvalid:
        case PluginReason::duplicateTrackName:
        case PluginReason::unknownChannelContext:
        case PluginReason::noChannelVariant:
        case PluginReason::ambiguousChannelVariant:
        case PluginReason::localReadbackMismatch:
        case PluginReason::masterBusInsertUnproven:
            return Class::occurrence;
        case PluginReason::multiMonoParameterUnmatched:
        case PluginReason::targetAutomationInvalid:
        case PluginReason::automationUnsupported:
        case PluginReason::noParameterRelation:
        case PluginReason::unknownRegistrationIndex:
        case PluginReason::declarationMismatch:
        case PluginReason::noTargetValue:
        case PluginReason::valueOutOfRange:
        case PluginReason::positionOutOfRange:
        case PluginReason::duplicateParameterLane:
        case PluginReason::laneLawUnproven:
        case PluginReason::laneValueOutOfRange:
        case PluginReason::localLaneUnmapped:
        case PluginReason::localLaneInvalid:
        case PluginReason::localLaneNoRule:
        case PluginReason::localLaneNoDeclaration:
        case PluginReason::localLaneLevelExcluded:
        case PluginReason::localLaneExcluded:
        case PluginReason::parameterIdentityMismatch:
        case PluginReason::hostControlUnsupported:
        case PluginReason::unmappedByUser:
        case PluginReason::valueOutOfTargetDomain:
        case PluginReason::valueNotOnGrid:
        case PluginReason::customTransformUndefined:
        case PluginReason::noParameterDeclaration:
        case PluginReason::declarationContextUnharvested:
            return Class::lane;
        case PluginReason::monoVariantOnStereoMainBus:
        case PluginReason::rackBypassUnverified:
        case PluginReason::userHostFacts:
            return Class::notice;
    }
    return Class::occurrence;
}

bool isStateDependent(PluginReason reason) {
    switch (reason) {
        case PluginReason::targetEncodingInvalid:
        case PluginReason::targetAutomationInvalid:
        case PluginReason::sourceStateUndecodable:
        case PluginReason::vendorChunkMissing:
        case PluginReason::vendorChunkVersionUnproven:
        case PluginReason::activeSetupUnproven:
        case PluginReason::noTargetValue:
        case PluginReason::valueOutOfRange:
        case PluginReason::positionOutOfRange:
        case PluginReason::laneValueOutOfRange:
        case PluginReason::localStateUndecodable:
        case PluginReason::valueOutOfTargetDomain:
        case PluginReason::valueNotOnGrid:
        case PluginReason::customTransformUndefined:
        case PluginReason::localReadbackMismatch:
            return true;
        default:
            return false;
    }
}

PluginReasonError::PluginReasonError(PluginReason reason)
    : Error(std::string(toRaw(reason))), reason_(reason) {}

}  // namespace mavrelund
