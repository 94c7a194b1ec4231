#include "core/model/QVXPluginInputRoutingError.hpp"

#include "core/messages/UserMessageHostProjection.hpp"
#include "core/messages/UserMessageKey.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

TEST(QVXPluginInputRoutingError, Texts) {
    using Reason = QVXSteinbergUnresolvedInsertOwner::Reason;
    struct Case {
        const char* name;
        QVXPluginInputRoutingError error;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"unsupported target", QVXPluginInputRoutingError::unsupportedTarget("T", "Vox", 0),
         "Track 'Vox' send slot 1 feeds a plug-in sidechain input. T sidechain routing is not "
         "implemented yet; conversion stopped to avoid changing the mix."},
        {"largest slot",
         QVXPluginInputRoutingError::unsupportedTarget("Pro Tools", "Bass",
                                                       std::numeric_limits<std::int64_t>::max()),
         "Track 'Bass' send slot 9223372036854775808 feeds a plug-in sidechain input. Pro Tools "
         "sidechain routing is not implemented yet; conversion stopped to avoid changing the "
         "mix."},
        {"unresolved owner",
         QVXPluginInputRoutingError::unresolvedSteinbergInsertOwner("Reaper", "Drums",
                                                                    Reason::malformedOwnerReceipt),
         "Track 'Drums' has unresolved Steinberg insert-rack evidence (malformedOwnerReceipt). "
         "Reaper conversion stopped to avoid silently emitting an incomplete insert chain."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.error.what(), c.text);
    }
}

TEST(QVXPluginInputRoutingError, EqualityComparesCaseAndPayload) {
    using Error = QVXPluginInputRoutingError;
    using Reason = QVXSteinbergUnresolvedInsertOwner::Reason;
    EXPECT_EQ(Error::unsupportedTarget("T", "Vox", 1), Error::unsupportedTarget("T", "Vox", 1));
    EXPECT_FALSE(Error::unsupportedTarget("T", "Vox", 1) ==
                 Error::unsupportedTarget("T", "Vox", 2));
    EXPECT_FALSE(Error::unresolvedSteinbergInsertOwner("T", "Vox", Reason::malformedRack) ==
                 Error::unresolvedSteinbergInsertOwner("T", "Vox", Reason::ownerMismatch));
    EXPECT_FALSE(Error::unresolvedSteinbergInsertOwner("T", "Vox", Reason::ownerMismatch) ==
                 Error::unsupportedTarget("T", "Vox", 0));
}

// An unattached insert rack is the program's fault and says so; the unsupported target case
// leaves the message to whoever reports the stop.
TEST(QVXPluginInputRoutingError, UserMessages) {
    const QVXPluginInputRoutingError unresolved =
        QVXPluginInputRoutingError::unresolvedSteinbergInsertOwner(
            "Nuendo", "Vox", QVXSteinbergUnresolvedInsertOwner::Reason::malformedRack);
    const QVXPluginInputRoutingError unsupported =
        QVXPluginInputRoutingError::unsupportedTarget("T", "Vox", 0);

    EXPECT_EQ(UserMessageHostProjection::userMessage(unresolved, UserMessageTarget::nuendo),
              UserMessage(UserMessageKey::internal_failed, "", "", 1, UserMessageTarget::nuendo));
    EXPECT_EQ(UserMessageHostProjection::userMessage(unsupported, UserMessageTarget::nuendo),
              std::nullopt);
    EXPECT_EQ(UserMessageHostProjection::text(unresolved, UserMessageTarget::cubase),
              "Conversion stopped because of a problem inside Mavrelund.\n\n"
              "Use Report a problem so we can fix it.");
}

}  // namespace
}  // namespace mavrelund
