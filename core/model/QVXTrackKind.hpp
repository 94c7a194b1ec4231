#pragma once

#include "core/model/QVXTimebaseMode.hpp"

#include <string>
#include <string_view>

namespace mavrelund {

// What a track is. A kind the system does not know keeps the source's own text, so it
// travels through a QVX document and back unchanged.
class QVXTrackKind {
  public:
    enum class Case {
        unknown,
        audio,
        aux,
        routingFolder,
        basicFolder,
        master,
        vca,
        midi,
        instrument,
        sampler,
        video,
    };

    QVXTrackKind() = default;  // audio
    // A plain case; `Case::unknown` given this way carries the empty text.
    QVXTrackKind(Case kindCase) : case_(kindCase) {}
    static QVXTrackKind unknown(std::string text);

    // The case whose wire name is exactly `text`; any other text gives unknown(text).
    static QVXTrackKind fromWireName(std::string_view text);
    // The case whose display name is exactly `text` ("Aux" gives aux, never routingFolder);
    // any other text gives unknown(text).
    static QVXTrackKind fromDisplayName(std::string_view text);

    Case kindCase() const { return case_; }
    // The carried text of unknown; empty for every other case.
    const std::string& unknownText() const { return text_; }

    // The form of a track's "kind" key in a QVX document; unknown gives its text.
    std::string wireName() const;
    // The track-type text as the Pro Tools import reads it; unknown gives its text.
    std::string displayName() const;
    // The musical timebase a track of this kind takes when it runs on musical time and no
    // finer mode is given.
    QVXTimebaseMode beatTimebase() const;

    // Plain cases by case; unknown values by their texts; a plain case never equals an
    // unknown value, whatever its text.
    bool operator==(const QVXTrackKind&) const = default;

  private:
    Case case_ = Case::audio;
    std::string text_;
};

}  // namespace mavrelund
