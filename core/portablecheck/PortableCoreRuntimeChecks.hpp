#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Bytes.hpp"
#include "platform/Error.hpp"

namespace mavrelund {

struct QVXSession;

// Checks of the core's portable facilities on built-in, Windows-flavoured fixtures: the QVX
// encoding reaches a byte-identical fixed point across a decode, media paths take their
// portable normal form, and raw DEFLATE inflates a known vector. Nothing in the application
// runs them; a host may.
namespace PortableCoreRuntimeChecks {

struct Evidence {
    std::int64_t qvxVersion = 3;
    // Length of `canonicalQVX`.
    std::int64_t qvxBytes = 0;
    // The QVX document written for the fixture session.
    Bytes canonicalQVX;
    // Length of the inflated known vector.
    std::int64_t inflatedBytes = 0;

    bool operator==(const Evidence&) const = default;
};

class RuntimeCheckError final : public Error {
  public:
    enum class Case { qvxRoundTrip, portablePathIdentity, rawDeflate };

    explicit RuntimeCheckError(Case errorCase) : Error(text(errorCase)), case_(errorCase) {}

    Case errorCase() const { return case_; }
    bool operator==(const RuntimeCheckError& other) const { return case_ == other.case_; }

    static const char* text(Case errorCase) {
        switch (errorCase) {
            case Case::qvxRoundTrip:
                return "production QVX encode/decode fixed-point check failed";
            case Case::portablePathIdentity:
                return "portable media path identity normalization failed";
            case Case::rawDeflate:
                return "production raw-DEFLATE known-vector check failed";
        }
        return "portable core check failed";
    }

  private:
    Case case_;
};

// The fixture session's audio folder.
inline constexpr std::string_view kAudioFolder = "C:\\MavrelundAudio";

struct PathPair {
    std::string_view input;
    std::string_view expected;
};
// The media paths and their portable forms, in the order they are checked.
inline constexpr std::array<PathPair, 6> kPathPairs = {{
    {"/Volumes/Audio/./Dialog/../FX/take.wav", "/Volumes/Audio/FX/take.wav"},
    {"C:\\Audio\\.\\Dialog\\..\\FX\\take.wav", "C:/Audio/FX/take.wav"},
    {"C:/Audio//FX/take.wav", "C:/Audio/FX/take.wav"},
    {"\\\\server\\share\\Audio\\..\\FX\\take.wav", "//server/share/FX/take.wav"},
    {"C:Audio\\..\\FX\\take.wav", "C:FX/take.wav"},
    {"..\\Audio\\.\\take.wav", "../Audio/take.wav"},
}};

// The known vector: its text and a raw DEFLATE stream of one final block with fixed
// Huffman codes that inflates to it.
inline constexpr std::string_view kKnownVectorText = "Mavrelund Windows x64\n";
inline constexpr std::array<std::uint8_t, 24> kKnownVectorDeflated = {
    0xF3, 0x4D, 0x2C, 0x2B, 0x4A, 0xCD, 0x29, 0xCD, 0x4B, 0x51, 0x08, 0xCF,
    0xCC, 0x4B, 0xC9, 0x2F, 0x2F, 0x56, 0xA8, 0x30, 0x33, 0xE1, 0x02, 0x00};

using Normalizer = std::function<std::string(std::string_view)>;
using Inflater = std::function<std::optional<Bytes>(std::span<const std::uint8_t>, std::int64_t)>;

// Every path pair normalizes to its expected form; throws `portablePathIdentity` at the
// first that does not. Uses the portable file path normal form unless given another.
void checkPortablePathIdentity(const Normalizer& normalize = {});

// The known vector inflates to exactly its text; throws `rawDeflate` otherwise. Uses the
// platform file layer's raw DEFLATE inflation unless given another.
void checkRawDeflate(const Inflater& inflate = {});

// The QVX fixed point: encode the fixture with the audio folder, decode, encode again; the
// two documents must be byte-identical and the decoded session must keep its sample rate
// of 48000, its bit depth of 24 and the audio folder. Errors of the serializer pass through
// unwrapped. Returns the canonical document.
//
// Written over the serializer so that it can run against the QVX codec:
//   encode(session, optional audio folder) -> Bytes   (pretty-printed, sorted keys)
//   decode(Bytes) -> std::pair<session, optional audio folder>
template <class Session, class Encode, class Decode>
Bytes checkQVXFixedPoint(const Session& fixture, const Encode& encode, const Decode& decode) {
    const std::optional<std::string> folder{std::string(kAudioFolder)};
    Bytes canonical = encode(fixture, folder);
    auto [session, decodedFolder] = decode(canonical);
    const Bytes again = encode(session, decodedFolder);
    if (again != canonical)
        throw RuntimeCheckError(RuntimeCheckError::Case::qvxRoundTrip);
    const std::optional<std::int64_t> bitDepth = session.bitDepth;
    if (session.sampleRate != 48000 || bitDepth != std::optional<std::int64_t>(24) ||
        decodedFolder != folder) {
        throw RuntimeCheckError(RuntimeCheckError::Case::qvxRoundTrip);
    }
    return canonical;
}

// The fixture session: the default session at 48 kHz, 24 bit, 25 fps, a -3 dB pan law, one
// tempo point of 120 bpm and one meter point of 4/4.
QVXSession fixtureSession();

// The three checks in order against the production serializer, path normal form and raw
// DEFLATE, stopping at the first that fails. Errors of the serializer pass through unwrapped.
Evidence run();

// The three checks in order, stopping at the first that fails, and their evidence.
template <class Session, class Encode, class Decode>
Evidence runWith(const Session& fixture, const Encode& encode, const Decode& decode,
                 const Normalizer& normalize = {}, const Inflater& inflate = {}) {
    Evidence evidence;
    evidence.canonicalQVX = checkQVXFixedPoint(fixture, encode, decode);
    evidence.qvxBytes = static_cast<std::int64_t>(evidence.canonicalQVX.size());
    checkPortablePathIdentity(normalize);
    checkRawDeflate(inflate);
    evidence.qvxVersion = 3;
    evidence.inflatedBytes = static_cast<std::int64_t>(kKnownVectorText.size());
    return evidence;
}

}  // namespace PortableCoreRuntimeChecks

}  // namespace mavrelund

template <>
struct std::hash<mavrelund::PortableCoreRuntimeChecks::RuntimeCheckError> {
    std::size_t operator()(
        const mavrelund::PortableCoreRuntimeChecks::RuntimeCheckError& error) const noexcept {
        return std::hash<int>{}(static_cast<int>(error.errorCase()));
    }
};
