// The identity walks over the clip records, compiled here once (see
// WriterIdentityModelFields.hpp); they are spread over a few files so that no one file has to
// hold the walk over the whole model.
#include "core/writeridentity/WriterIdentityModelFields.hpp"

namespace mavrelund {

MAVRELUND_WRITER_IDENTITY_WALK(QVXNestedClip);
MAVRELUND_WRITER_IDENTITY_WALK(QVXFade);
MAVRELUND_WRITER_IDENTITY_WALK(QVXFadeCurve);
MAVRELUND_WRITER_IDENTITY_WALK(QVXMIDIClip);
MAVRELUND_WRITER_IDENTITY_WALK(QVXVideoClip);

}  // namespace mavrelund
