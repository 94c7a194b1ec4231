// The identity walks over the track records, compiled here once (see
// WriterIdentityModelFields.hpp); they are spread over a few files so that no one file has to
// hold the walk over the whole model.
#include "core/writeridentity/WriterIdentityModelFields.hpp"

namespace mavrelund {

MAVRELUND_WRITER_IDENTITY_WALK(QVXTrack);
MAVRELUND_WRITER_IDENTITY_WALK(QVXSend);
MAVRELUND_WRITER_IDENTITY_WALK(QVXSurroundPan);
MAVRELUND_WRITER_IDENTITY_WALK(QVXInsert);
MAVRELUND_WRITER_IDENTITY_WALK(QVXInsertParam);

}  // namespace mavrelund
