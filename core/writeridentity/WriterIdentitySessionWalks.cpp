// The identity walks over the session records, compiled here once (see
// WriterIdentityModelFields.hpp); they are spread over a few files so that no one file has to
// hold the walk over the whole model.
#include "core/writeridentity/WriterIdentityModelFields.hpp"

namespace mavrelund {

MAVRELUND_WRITER_IDENTITY_WALK(QVXSession);
MAVRELUND_WRITER_IDENTITY_WALK(QVXPoolFile);
MAVRELUND_WRITER_IDENTITY_WALK(QVXTrackAlternatives);

}  // namespace mavrelund
