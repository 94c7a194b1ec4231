#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/audioprobe/AudioFileHandle.hpp"
#include "core/audioprobe/AudioFileProbe.hpp"
#include "core/audioprobe/tests/AudioHeaderImage.hpp"

namespace mavrelund {
namespace {

using namespace mavrelund::testing;
using AudioFileProbe::IdentityFields;

const Bytes kLabelA = {0x06, 0x0A, 0x2B, 0x34};
const Bytes kLabelE = {0x06, 0x0E, 0x2B, 0x34};
const Bytes kRest = {0x01, 0x01, 0x01, 0x05, 0x01, 0x01, 0x0F, 0x10, 0x13, 0x00, 0x00, 0x00};
const Bytes kSignature = {0x01, 0x01, 0x01, 0x05, 0x01, 0x01, 0x0F, 0x10, 0x13};
const Bytes kSignatureHeader = cat({kLabelA, kRest});
const Bytes kA = {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8};
const Bytes kB = {0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8};

IdentityFields triple(std::optional<Bytes> hash1, std::optional<Bytes> hash2,
                      std::optional<Bytes> header) {
    return {std::move(hash1), std::move(hash2), std::move(header)};
}

Bytes wave(std::initializer_list<Bytes> chunks) {
    return file("RIFF", "WAVE", chunks);
}

std::string describe(const IdentityFields& fields) {
    const auto hex = [](const std::optional<Bytes>& bytes) {
        if (!bytes)
            return std::string("-");
        std::string out;
        for (auto b : *bytes)
            out += "0123456789abcdef"[b >> 4], out += "0123456789abcdef"[b & 15];
        return out;
    };
    return hex(fields.hash1) + " " + hex(fields.hash2) + " " + hex(fields.diskUMIDHeader);
}

TEST(AudioIdentityLookup, CutsUMIDsOutOfBytes) {
    const Bytes umid = cat({kLabelA, kRest, kA, kB});
    struct Case {
        const char* name;
        Bytes bytes;
        IdentityFields whole;
        IdentityFields signature;
    } cases[] = {
        {"whole UMID", umid, triple(kA, kB, cat({kLabelA, kRest})),
         triple(kA, kB, kSignatureHeader)},
        {"24 bytes: no second half",
         Bytes(umid.begin(), umid.begin() + 24),
         triple(kA, {}, cat({kLabelA, kRest})),
         {}},
        {"23 bytes", Bytes(umid.begin(), umid.begin() + 23), {}, {}},
        {"all zero", repeat(0, 32), {}, {}},
        {"unknown label, signature behind it",
         cat({Bytes{0x06, 0x0A, 0x2B, 0x35}, kRest, kA, kB}),
         {},
         triple(kA, kB, kSignatureHeader)},
        {"zero first half",
         cat({kLabelE, kRest, repeat(0, 8), kB}),
         {},
         triple(repeat(0, 8), kB, kSignatureHeader)},
        {"signature too near the end", cat({repeat(9, 3), kSignature, repeat(7, 15)}), {}, {}},
        {"signature exactly fits",
         cat({repeat(9, 3), kSignature, repeat(7, 3), kA, kB}),
         {},
         triple(kA, kB, kSignatureHeader)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(AudioFileProbe::umidFields(c.bytes)), describe(c.whole));
        EXPECT_EQ(describe(AudioFileProbe::signatureFields(c.bytes)), describe(c.signature));
    }
}

TEST(AudioIdentityLookup, FindsTheIdentityOfAHeaderImage) {
    const Bytes umidA = cat({kLabelA, kRest, kA, kB});
    const Bytes umidE = cat({kLabelE, kRest, kA, kB});
    const Bytes unknownLabel = cat({Bytes{0x06, 0x0A, 0x2B, 0x35}, kRest, kA, kB});
    // A "bext" payload whose signature stands at payload offset 20, outside the UMID field.
    Bytes signatureInDescription = bextPayload(602, 0, unknownLabel);
    std::copy(kSignature.begin(), kSignature.end(), signatureInDescription.begin() + 20);
    std::copy(kB.begin(), kB.end(), signatureInDescription.begin() + 32);
    std::copy(kA.begin(), kA.end(), signatureInDescription.begin() + 40);
    const Bytes asteriskUMID = cat({Bytes{0, 0, 0, '*'}, kA, repeat(0, 8)});
    const Bytes fallbackUMID = cat({kLabelA, kRest, kB, kA});

    struct Case {
        const char* name;
        Bytes image;
        IdentityFields expected;
    } cases[] = {
        {"bext UMID", wave({chunk("bext", bextPayload(602, 0, umidA))}),
         triple(kA, kB, cat({kLabelA, kRest}))},
        {"bext UMID with the other label", wave({chunk("bext", bextPayload(602, 0, umidE))}),
         triple(kA, kB, cat({kLabelE, kRest}))},
        {"unknown label falls back to the signature",
         wave({chunk("bext", bextPayload(602, 0, unknownLabel))}),
         triple(kA, kB, kSignatureHeader)},
        {"signature found anywhere in the bext, first occurrence",
         wave({chunk("bext", signatureInDescription)}), triple(kB, kA, kSignatureHeader)},
        {"zero UMID field gives nothing, not even a signature elsewhere",
         wave({chunk("bext",
                     [&] {
                         Bytes p = signatureInDescription;
                         std::fill(p.begin() + 348, p.begin() + 412, 0);
                         return p;
                     }())}),
         {}},
        {"zero bext UMID leaves the umid chunk",
         wave({chunk("bext", bextPayload(602, 0, {})), chunk("umid", fallbackUMID)}),
         triple(kB, kA, cat({kLabelA, kRest}))},
        {"bext UMID wins over umid chunk",
         wave({chunk("umid", fallbackUMID), chunk("bext", bextPayload(602, 0, umidA))}),
         triple(kA, kB, cat({kLabelA, kRest}))},
        {"bext of 350 bytes: signature searched",
         wave({chunk("bext",
                     cat({repeat(0, 100), kSignature, repeat(0, 3), kA, kB, repeat(0, 222)}))}),
         triple(kA, kB, kSignatureHeader)},
        {"bext of 39 bytes gives nothing",
         wave({chunk("bext", cat({kSignature, repeat(0, 3), kA, kB, repeat(0, 11)}))}),
         {}},
        {"bext of 40 bytes is searched",
         wave({chunk("bext", cat({kSignature, repeat(0, 3), kA, kB, repeat(0, 12)}))}),
         triple(kA, kB, kSignatureHeader)},
        {"umid of 24 bytes has no second half",
         wave({chunk("umid", Bytes(umidA.begin(), umidA.begin() + 24))}),
         triple(kA, {}, cat({kLabelA, kRest}))},
        {"umid of 32 bytes", wave({chunk("umid", umidA)}), triple(kA, kB, cat({kLabelA, kRest}))},
        {"umid with zero first half falls to the asterisk",
         wave({chunk("umid", cat({kLabelE, repeat(1, 12), repeat(0, 8), Bytes{'*'}, kB}))}),
         triple(kB, {}, {})},
        {"umid asterisk marker",
         wave({chunk("umid", Bytes(asteriskUMID.begin(), asteriskUMID.begin() + 20))}),
         triple(kA, {}, {})},
        {"asterisk with only 7 bytes behind",
         wave({chunk("umid", cat({repeat(0, 10), Bytes{'*'}, repeat(5, 7)}))}),
         {}},
        {"umid of 14 bytes gives nothing",
         wave({chunk("umid", cat({Bytes{'*'}, kA, repeat(0, 5)}))}),
         {}},
        {"first umid chunk decides",
         wave({chunk("umid", repeat(0, 20)), chunk("umid", umidA)}),
         {}},
        {"umid payload cut at the end of the image",
         cat({wave({}), chunkHeader("umid", 1000), umidA}), triple(kA, kB, cat({kLabelA, kRest}))},
        {"chunk behind a size that leaves the image is not reached",
         wave({chunkHeader("data", 0xFFFFFF00u), chunk("umid", umidA)}),
         {}},
        {"empty image", {}, {}},
        {"image of 20 bytes", cat({wave({}), chunkHeader("umid", 0)}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(AudioFileProbe::identityFields(c.image)), describe(c.expected));
    }
}

TEST(AudioIdentityLookup, ReadsTheBroadcastWaveTimeReference) {
    const Bytes reference = {0x00, 0x2F, 0x1F, 0x0B, 0, 0, 0, 0};
    Bytes bext346(346, 0);
    std::copy(reference.begin(), reference.end(), bext346.begin() + 338);
    struct Case {
        const char* name;
        Bytes image;
        std::optional<std::uint64_t> expected;
    } cases[] = {
        {"bext of 346 bytes", wave({chunk("bext", bext346)}), 186'593'024u},
        {"bext of 345 bytes", wave({chunk("bext", Bytes(bext346.begin(), bext346.end() - 1))}), {}},
        {"full 64-bit value", wave({chunk("bext", bextPayload(602, 0x0123456789ABCDEFull, {}))}),
         0x0123456789ABCDEFull},
        {"behind other chunks",
         wave({chunk("fmt ", repeat(1, 16)), chunk("JUNK", repeat(0, 3)), chunk("bext", bext346)}),
         186'593'024u},
        {"behind a chunk that leaves the image",
         wave({chunkHeader("data", 1000), repeat(0, 10), chunk("bext", bext346)}),
         {}},
        {"bext that declares 346 but is cut",
         cat({wave({}), chunkHeader("bext", 346), repeat(0, 345)}),
         {}},
        {"first bext decides", wave({chunk("bext", repeat(0, 20)), chunk("bext", bext346)}), {}},
        {"image ends at a chunk boundary", wave({chunk("JUNK", repeat(0, 4))}), {}},
        {"empty image", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AudioFileProbe::bwfTimeReference(c.image), c.expected);
    }
}

constexpr std::size_t kTail = 4'194'304;

TEST(AudioIdentityLookup, BuildsAnImageFromTheTail) {
    const Bytes umid = cat({kLabelA, kRest, kA, kB});
    const Bytes bext = chunk("bext", bextPayload(602, 42, umid));

    // No chunk to find in a file of zeros.
    {
        const Bytes bytes(kTail + 16, 0);
        MemoryAudioFileHandle handle(bytes);
        EXPECT_EQ(AudioFileProbe::tailMetadataImage(handle, bytes.size()), std::nullopt);
    }
    // 4 MiB + 17 bytes: the tail starts at offset 17, so a bext at 17 is found, at 16 not.
    for (const std::size_t at : {std::size_t{16}, std::size_t{17}}) {
        SCOPED_TRACE(at);
        Bytes bytes(kTail + 17, 0);
        std::copy(bext.begin(), bext.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        MemoryAudioFileHandle handle(bytes);
        const auto image = AudioFileProbe::tailMetadataImage(handle, bytes.size());
        if (at == 16) {
            EXPECT_EQ(image, std::nullopt);
        } else {
            ASSERT_TRUE(image);
            EXPECT_EQ(*image, cat({text("RIFF"), le(4 + bext.size(), 4), text("WAVE"), bext}));
        }
    }
    // A spurious "bext" with a size of 12 inside the audio, then a genuine one, then a
    // genuine odd-sized "umid": the image holds the genuine ones, bext first, padded.
    {
        Bytes bytes(kTail + 4096, 0x55);
        const Bytes spurious = chunk("bext", repeat(0, 12));
        const Bytes umidChunk =
            cat({text("umid"), le(25, 4), Bytes(umid.begin(), umid.begin() + 24), Bytes{0x77}});
        std::copy(umidChunk.begin(), umidChunk.end(), bytes.begin() + 5000);
        std::copy(spurious.begin(), spurious.end(), bytes.begin() + 9000);
        std::copy(bext.begin(), bext.end(), bytes.begin() + 20'000);
        MemoryAudioFileHandle handle(bytes);
        const auto image = AudioFileProbe::tailMetadataImage(handle, bytes.size());
        ASSERT_TRUE(image);
        const Bytes expectedUMID = cat({umidChunk, Bytes{0}});
        EXPECT_EQ(*image, cat({text("RIFF"), le(4 + bext.size() + expectedUMID.size(), 4),
                               text("WAVE"), bext, expectedUMID}));
        EXPECT_EQ(AudioFileProbe::bwfTimeReference(*image), 42u);
        EXPECT_EQ(describe(AudioFileProbe::identityFields(*image)),
                  describe(triple(kA, kB, cat({kLabelA, kRest}))));
    }
    // Sizes out of range, or a payload that runs past the end, are skipped.
    {
        Bytes bytes(kTail + 100, 0);
        const Bytes big = cat({text("bext"), le(100'001, 4)});
        const Bytes small = cat({text("umid"), le(15, 4)});
        const Bytes cut = cat({text("bext"), le(300, 4)});
        std::copy(big.begin(), big.end(), bytes.begin() + 1000);
        std::copy(small.begin(), small.end(), bytes.begin() + 2000);
        std::copy(cut.begin(), cut.end(), bytes.end() - 200);
        const Bytes partial = text("umi");
        std::copy(partial.begin(), partial.end(), bytes.end() - 3);
        MemoryAudioFileHandle handle(bytes);
        EXPECT_EQ(AudioFileProbe::tailMetadataImage(handle, bytes.size()), std::nullopt);
    }
    // A size the handle cannot reach gives no image.
    {
        const Bytes bytes(100, 0);
        MemoryAudioFileHandle handle(bytes);
        EXPECT_EQ(AudioFileProbe::tailMetadataImage(handle, kTail + 100), std::nullopt);
    }
}

}  // namespace
}  // namespace mavrelund
