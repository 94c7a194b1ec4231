#include "media/WAVProductionMetadata.hpp"

#include "core/files/PlatformFileError.hpp"
#include "core/files/PlatformFileIO.hpp"
#include "core/files/PlatformSeek.hpp"
#include "core/files/PortableFilePath.hpp"
#include "platform/ByteCursor.hpp"
#include "platform/crypto/Sha256.hpp"
#include "platform/text/DecimalInteger.hpp"
#include "platform/text/Text.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace mavrelund::WAVProductionMetadata {

namespace {

constexpr std::size_t bextMinimum = 602;
constexpr std::size_t timeReferenceOffset = 338;
constexpr std::size_t timeReferenceEnd = 346;

bool idIs(const std::uint8_t* bytes, const char* id) {
    return std::memcmp(bytes, id, 4) == 0;
}

std::uint32_t le32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::uint64_t le64(const std::uint8_t* bytes) {
    return static_cast<std::uint64_t>(le32(bytes)) | static_cast<std::uint64_t>(le32(bytes + 4))
                                                         << 32;
}

void putLE64(std::uint8_t* bytes, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The length of the open file, or none when it cannot be taken.
std::optional<std::uint64_t> lengthOf(std::FILE* stream) {
    if (fseeko(stream, 0, SEEK_END) != 0)
        return std::nullopt;
    const off_t end = ftello(stream);
    if (end < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(end);
}

bool readExactly(std::FILE* stream, void* buffer, std::size_t count) {
    return count == 0 || std::fread(buffer, 1, count, stream) == count;
}

int seekTo(std::FILE* stream, std::uint64_t offset) {
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return -1;
    return PlatformSeek::seek(stream, static_cast<std::int64_t>(offset));
}

std::optional<std::string> utf8Text(const std::optional<Bytes>& payload) {
    if (!payload)
        return std::nullopt;
    std::string text(payload->begin(), payload->end());
    if (!Text::isValidUTF8(text))
        return std::nullopt;
    return text;
}

// Each "<open>" ... "</close>" span, ending at the first closing tag after its opening tag;
// spans do not overlap. This is what the shortest-match expression "open[\s\S]*?close" finds,
// without a backtracking engine's recursion on long documents.
struct Span {
    std::size_t begin = 0;
    std::size_t contentBegin = 0;
    std::size_t contentEnd = 0;
    std::size_t end = 0;
};

std::vector<Span> spans(std::string_view text, std::string_view open, std::string_view close) {
    std::vector<Span> found;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t start = text.find(open, from);
        if (start == std::string_view::npos)
            break;
        const std::size_t stop = text.find(close, start + open.size());
        if (stop == std::string_view::npos)
            break;
        found.push_back({start, start + open.size(), stop, stop + close.size()});
        from = stop + close.size();
    }
    return found;
}

// The text with every span replaced by what `replacement` gives for it.
template <class Replace>
std::string replacingSpans(std::string_view text, const std::vector<Span>& found,
                           Replace replacement) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (const Span& span : found) {
        out.append(text.substr(at, span.begin - at));
        out += replacement(span);
        at = span.end;
    }
    out.append(text.substr(at));
    return out;
}

std::string tenDigits(std::uint32_t value) {
    std::string digits = std::to_string(value);
    return std::string(10 - digits.size(), '0') + digits;
}

// T × to ÷ from with a 128-bit intermediate, rounded to the nearest integer with halves away
// from zero. None when the result does not fit 64 bits.
std::optional<std::uint64_t> rescaled(std::uint64_t reference, std::uint32_t to,
                                      std::uint32_t from) {
    const unsigned __int128 product = static_cast<unsigned __int128>(reference) * to;
    const unsigned __int128 result = (product + from / 2) / from;
    if (result > std::numeric_limits<std::uint64_t>::max())
        return std::nullopt;
    return static_cast<std::uint64_t>(result);
}

}  // namespace

std::optional<Source> Source::capture(const std::filesystem::path& url) {
    const PlatformFileIO::Stream stream = PlatformFileIO::open(url, "rb");
    if (!stream)
        return std::nullopt;
    std::FILE* file = stream.get();
    const std::uint64_t length = lengthOf(file).value_or(0);
    seekTo(file, 0);
    std::uint8_t header[12];
    if (!readExactly(file, header, sizeof header))
        return std::nullopt;
    const bool isRF64 = idIs(header, "RF64");
    if ((!isRF64 && !idIs(header, "RIFF")) || !idIs(header + 8, "WAVE"))
        return std::nullopt;
    Source source;
    if (length < 20)
        return source;
    std::optional<std::uint64_t> ds64DataSize;
    std::uint64_t position = 12;
    while (position <= length && length - position >= 8) {
        seekTo(file, position);
        std::uint8_t chunkHeader[8];
        if (!readExactly(file, chunkHeader, sizeof chunkHeader))
            break;
        std::uint64_t size = le32(chunkHeader + 4);
        if (isRF64 && idIs(chunkHeader, "data") && size == 0xFFFFFFFFu && ds64DataSize)
            size = *ds64DataSize;
        if (size > length - position - 8)
            break;
        if (idIs(chunkHeader, "ds64")) {
            std::uint8_t body[28];
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, 28));
            const std::size_t got = std::fread(body, 1, want, file);
            if (got >= 16)
                ds64DataSize = le64(body + 8);
        } else if (idIs(chunkHeader, "bext") || idIs(chunkHeader, "iXML") ||
                   idIs(chunkHeader, "fmt ")) {
            // The size fits in the file, so the body is no larger than what lies on disk.
            Bytes body(static_cast<std::size_t>(size));
            if (!readExactly(file, body.data(), body.size()))
                break;
            if (idIs(chunkHeader, "bext"))
                source.bextPayload = std::move(body);
            else if (idIs(chunkHeader, "iXML"))
                source.ixmlPayload = std::move(body);
            else if (body.size() >= 8)
                source.sampleRate = le32(body.data() + 4);
        }
        // size ≤ length - position - 8, so neither sum wraps.
        position += 8 + size + (size % 2);
    }
    return source;
}

Source Source::forChannel(const std::optional<Source>& source, std::int64_t index) {
    std::vector<std::string> blocks;
    if (source) {
        if (const auto text = utf8Text(source->ixmlPayload))
            blocks = trackBlocks(*text);
    }
    const std::string block = index >= 0 && static_cast<std::uint64_t>(index) < blocks.size()
                                  ? blocks[static_cast<std::size_t>(index)]
                                  : "<TRACK><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX></TRACK>";
    const std::string document = "<BWFXML><TRACK_LIST>" + block + "</TRACK_LIST></BWFXML>";
    Source narrowed;
    narrowed.ixmlPayload = Bytes(document.begin(), document.end());
    narrowed.sampleRate = source ? source->sampleRate : 0;
    return narrowed;
}

Source Source::offsettingTimeReference(std::int64_t offset) const {
    if (offset < 0)
        throw PlatformFileError(PlatformFileError::Code::readCorruptFile);
    if (offset == 0 || !bextPayload || bextPayload->size() < timeReferenceEnd)
        return *this;
    const std::uint64_t reference = le64(bextPayload->data() + timeReferenceOffset);
    if (reference > std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(offset))
        throw PlatformFileError(PlatformFileError::Code::readCorruptFile);
    Source moved = *this;
    putLE64(moved.bextPayload->data() + timeReferenceOffset,
            reference + static_cast<std::uint64_t>(offset));
    return moved;
}

std::vector<std::string> trackBlocks(std::string_view ixml) {
    std::vector<std::string> blocks;
    for (const Span& span : spans(ixml, "<TRACK>", "</TRACK>"))
        blocks.emplace_back(ixml.substr(span.begin, span.end - span.begin));
    return blocks;
}

std::string replacingElementText(std::string_view name, std::string_view ixml,
                                 std::string_view value) {
    const std::string open = "<" + std::string(name) + ">";
    const std::string close = "</" + std::string(name) + ">";
    const auto found = spans(ixml, open, close);
    if (found.empty())
        return std::string(ixml);
    return replacingSpans(ixml, found,
                          [&](const Span&) { return open + std::string(value) + close; });
}

std::string rebuildingTrackList(std::string_view ixml, const std::vector<std::string>& tracks) {
    std::string list =
        "<TRACK_LIST>\r\n<TRACK_COUNT>" + std::to_string(tracks.size()) + "</TRACK_COUNT>\r\n";
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        if (k > 0)
            list += "\r\n";
        list += replacingElementText("INTERLEAVE_INDEX", tracks[k], std::to_string(k + 1));
    }
    list += "\r\n</TRACK_LIST>";
    const auto found = spans(ixml, "<TRACK_LIST>", "</TRACK_LIST>");
    return replacingSpans(ixml, found, [&](const Span&) { return list; });
}

std::string selectingTracks(std::string_view ixml, const std::vector<std::int64_t>& selection,
                            bool renumber) {
    const std::vector<std::string> blocks = trackBlocks(ixml);
    std::vector<std::string> kept;
    for (const std::int64_t s : selection) {
        if (s >= 1 && static_cast<std::uint64_t>(s) <= blocks.size())
            kept.push_back(blocks[static_cast<std::size_t>(s - 1)]);
    }
    if (kept.empty())
        return std::string(ixml);
    if (renumber) {
        for (std::size_t k = 0; k < kept.size(); ++k)
            kept[k] = replacingElementText("CHANNEL_INDEX", kept[k], std::to_string(k + 1));
    }
    return rebuildingTrackList(ixml, kept);
}

Bytes renumberingDescription(const Bytes& description, const std::vector<std::int64_t>& selection) {
    // Latin-1 maps each byte to one character, so the text is worked on as bytes.
    const auto zero = std::find(description.begin(), description.end(), 0);
    const std::string text(description.begin(), zero);
    std::vector<std::string> lines;
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find("\r\n", at);
        if (next == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, next - at));
        at = next + 2;
    }
    std::map<std::int64_t, std::string> names;
    std::vector<std::size_t> trackLines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("dTRK", 0) != 0)
            continue;
        const std::string rest = lines[i].substr(4);
        const std::size_t eq = rest.find('=');
        if (eq == std::string::npos)
            return description;
        const auto number = parseDecimalInteger(std::string_view(rest).substr(0, eq));
        if (!number || names.count(*number) != 0)
            return description;
        names[*number] = rest.substr(eq + 1);
        trackLines.push_back(i);
    }
    if (trackLines.empty())
        return description;
    const auto count = static_cast<std::int64_t>(selection.size());
    if (static_cast<std::int64_t>(names.size()) != count)
        return description;
    for (const auto& entry : names) {
        if (entry.first < 1 || entry.first > count)
            return description;
    }
    for (const std::int64_t s : selection) {
        if (names.count(s) == 0)
            return description;
    }
    for (std::size_t j = 0; j < trackLines.size(); ++j)
        lines[trackLines[j]] = "dTRK" + std::to_string(j + 1) + "=" + names[selection[j]];
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined += "\r\n";
        joined += lines[i];
    }
    if (joined.size() > 256)
        return description;
    Bytes out(joined.begin(), joined.end());
    out.resize(256, 0);
    return out;
}

Bytes chunk(std::string_view id, const Bytes& payload) {
    if (payload.size() > 0xFFFFFFFFu)
        throw PlatformFileError(PlatformFileError::Code::writeOutOfSpace);
    Bytes out(id.begin(), id.end());
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(payload.size() >> (8 * i)));
    out.insert(out.end(), payload.begin(), payload.end());
    if (payload.size() % 2 == 1)
        out.push_back(0);
    return out;
}

std::pair<Digest8, Digest8> pathDigest(const std::filesystem::path& identityURL) {
    const std::string normalized = PortableFilePath::normalized(identityURL.string());
    const auto digestWith = [&](std::uint8_t prefix) {
        Bytes message;
        message.reserve(normalized.size() + 1);
        message.push_back(prefix);
        message.insert(message.end(), normalized.begin(), normalized.end());
        const Sha256Digest digest = Sha256::digest(message);
        Digest8 first{};
        std::copy_n(digest.begin(), first.size(), first.begin());
        return first;
    };
    return {digestWith(0x00), digestWith(0x02)};
}

std::string hexBytes(std::span<const std::uint8_t> bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

Bytes umid(const Digest8& a, const Digest8& b) {
    Bytes out = {0x06, 0x0A, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x05,
                 0x01, 0x01, 0x0F, 0x10, 0x13, 0,    0,    0};
    out.insert(out.end(), a.begin(), a.end());
    out.insert(out.end(), b.begin(), b.end());
    out.resize(64, 0);
    return out;
}

Bytes originatorReference(const Digest8& a) {
    const std::string hex = hexBytes(a);
    Bytes out(hex.begin(), hex.end());
    out.resize(32, 0);
    return out;
}

Chunks makeChunks(const std::optional<Source>& source, const std::filesystem::path& identityURL,
                  std::uint32_t sampleRate,
                  const std::optional<std::vector<std::int64_t>>& selection,
                  const std::vector<Source>& inputs, bool renumber) {
    const auto [a, b] = pathDigest(identityURL);
    Bytes bext = source && source->bextPayload ? *source->bextPayload : Bytes(bextMinimum, 0);
    if (bext.size() < bextMinimum)
        bext.resize(bextMinimum, 0);
    const Bytes reference = originatorReference(a);
    std::copy(reference.begin(), reference.end(), bext.begin() + 288);
    bext[346] = 1;
    bext[347] = 0;
    const Bytes identity = umid(a, b);
    std::copy(identity.begin(), identity.end(), bext.begin() + 348);
    if (selection && renumber) {
        const Bytes description(bext.begin(), bext.begin() + 256);
        const Bytes renumbered = renumberingDescription(description, *selection);
        std::copy(renumbered.begin(), renumbered.end(), bext.begin());
    }
    if (source && source->sampleRate != 0 && sampleRate != 0 && source->sampleRate != sampleRate) {
        const std::uint64_t reference64 = le64(bext.data() + timeReferenceOffset);
        // A result beyond 64 bits has no field to go to: the time reference then stays.
        if (const auto moved = rescaled(reference64, sampleRate, source->sampleRate))
            putLE64(bext.data() + timeReferenceOffset, *moved);
    }

    Chunks chunks;
    const std::optional<std::string> text = source ? utf8Text(source->ixmlPayload) : std::nullopt;
    if (text) {
        const std::uint64_t reference64 = le64(bext.data() + timeReferenceOffset);
        const std::string rate = std::to_string(sampleRate);
        std::string ixml = *text;
        ixml = replacingElementText("FILE_UID", ixml, "MVRL" + hexBytes(a) + hexBytes(b));
        ixml = replacingElementText("CURRENT_FILENAME", ixml, identityURL.filename().string());
        ixml = replacingElementText("BWF_TIME_REFERENCE", ixml, std::to_string(reference64));
        ixml = replacingElementText("TIMESTAMP_SAMPLE_RATE", ixml, rate);
        ixml = replacingElementText("FILE_SAMPLE_RATE", ixml, rate);
        ixml = replacingElementText("DIGITIZER_SAMPLE_RATE", ixml, rate);
        ixml = replacingElementText("TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI", ixml,
                                    tenDigits(static_cast<std::uint32_t>(reference64 >> 32)));
        ixml = replacingElementText("TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO", ixml,
                                    tenDigits(static_cast<std::uint32_t>(reference64)));
        if (selection) {
            ixml = selectingTracks(ixml, *selection, renumber);
        } else if (!inputs.empty()) {
            std::vector<std::string> tracks;
            for (const Source& input : inputs) {
                if (const auto inputText = utf8Text(input.ixmlPayload)) {
                    const auto blocks = trackBlocks(*inputText);
                    if (!blocks.empty())
                        tracks.push_back(blocks.front());
                }
            }
            if (!tracks.empty())
                ixml = rebuildingTrackList(ixml, tracks);
        }
        chunks.ixml = chunk("iXML", Bytes(ixml.begin(), ixml.end()));
    }
    chunks.bext = chunk("bext", bext);
    return chunks;
}

}  // namespace mavrelund::WAVProductionMetadata
