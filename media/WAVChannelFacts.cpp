#include "media/WAVChannelFacts.hpp"

#include "core/files/PlatformFileIO.hpp"
#include "core/files/PlatformSeek.hpp"
#include "platform/text/Text.hpp"

#include <expat.h>

#include <cstring>
#include <limits>
#include <set>
#include <string_view>

namespace mavrelund {

namespace {

// Receives the parser's events for one parse.
struct ChannelDelegate {
    std::vector<std::string> path;
    std::vector<std::string> text;
    bool invalid = false;
    bool listSeen = false;
    bool rootSeen = false;
    std::optional<std::int64_t> count;
    std::vector<std::pair<std::int64_t, std::int64_t>> rows;
    std::optional<std::int64_t> source;
    std::optional<std::int64_t> interleave;
    std::vector<std::string> labels;
    bool labelsInvalid = false;
    std::optional<std::string> trackName;
    std::optional<std::string> trackFunction;
    XML_Parser parser = nullptr;

    bool at(std::initializer_list<std::string_view> names) const {
        if (path.size() != names.size())
            return false;
        std::size_t i = 0;
        for (const auto name : names) {
            if (path[i++] != name)
                return false;
        }
        return true;
    }

    std::optional<std::int64_t> positiveInteger(const std::string& value) {
        std::int64_t result = 0;
        bool ok = !value.empty();
        for (const char c : value) {
            if (c < '0' || c > '9' ||
                result > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10) {
                ok = false;
                break;
            }
            result = result * 10 + (c - '0');
        }
        if (!ok || result <= 0) {
            invalid = true;
            return std::nullopt;
        }
        return result;
    }

    void abort() {
        invalid = true;
        XML_StopParser(parser, XML_FALSE);
    }
};

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char**) {
    auto& d = *static_cast<ChannelDelegate*>(data);
    if (d.path.empty()) {
        if (d.rootSeen || std::strcmp(name, "BWFXML") != 0)
            d.invalid = true;
        d.rootSeen = true;
    }
    if (d.at({"BWFXML", "TRACK_LIST", "TRACK_COUNT"}) ||
        d.at({"BWFXML", "TRACK_LIST", "TRACK", "CHANNEL_INDEX"}) ||
        d.at({"BWFXML", "TRACK_LIST", "TRACK", "INTERLEAVE_INDEX"}))
        d.invalid = true;
    d.path.emplace_back(name);
    d.text.emplace_back();
    if (d.at({"BWFXML", "TRACK_LIST"})) {
        if (d.listSeen)
            d.invalid = true;
        d.listSeen = true;
    }
    if (d.at({"BWFXML", "TRACK_LIST", "TRACK"})) {
        d.source.reset();
        d.interleave.reset();
        d.trackName.reset();
        d.trackFunction.reset();
    }
}

void XMLCALL onCharacters(void* data, const XML_Char* text, int length) {
    auto& d = *static_cast<ChannelDelegate*>(data);
    if (!d.text.empty() && length > 0)
        d.text.back().append(text, static_cast<std::size_t>(length));
}

void XMLCALL onEnd(void* data, const XML_Char* name) {
    auto& d = *static_cast<ChannelDelegate*>(data);
    if (d.path.empty() || d.path.back() != name) {
        d.invalid = true;
        return;
    }
    const std::string value = trimmed(d.text.back());
    const auto setOnce = [&](std::optional<std::int64_t>& slot) {
        if (slot)
            d.invalid = true;
        slot = d.positiveInteger(value);
    };
    if (d.at({"BWFXML", "TRACK_LIST", "TRACK_COUNT"})) {
        setOnce(d.count);
    } else if (d.at({"BWFXML", "TRACK_LIST", "TRACK", "CHANNEL_INDEX"})) {
        setOnce(d.source);
    } else if (d.at({"BWFXML", "TRACK_LIST", "TRACK", "INTERLEAVE_INDEX"})) {
        setOnce(d.interleave);
    } else if (d.at({"BWFXML", "TRACK_LIST", "TRACK", "NAME"})) {
        if (d.trackName)
            d.labelsInvalid = true;
        d.trackName = value;
    } else if (d.at({"BWFXML", "TRACK_LIST", "TRACK", "FUNCTION"})) {
        if (d.trackFunction)
            d.labelsInvalid = true;
        d.trackFunction = value;
    } else if (d.at({"BWFXML", "TRACK_LIST", "TRACK"})) {
        if (d.source && d.interleave) {
            d.rows.emplace_back(*d.source, *d.interleave);
            d.labels.push_back(d.trackName && !d.trackName->empty() ? *d.trackName
                                                                    : d.trackFunction.value_or(""));
        } else {
            d.invalid = true;
        }
    }
    d.path.pop_back();
    d.text.pop_back();
}

void XMLCALL onEntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int,
                                 const XML_Char*, const XML_Char*, const XML_Char*,
                                 const XML_Char*) {
    static_cast<ChannelDelegate*>(data)->abort();
}

int XMLCALL onExternalEntity(XML_Parser parser, const XML_Char*, const XML_Char*, const XML_Char*,
                             const XML_Char*) {
    static_cast<ChannelDelegate*>(XML_GetUserData(parser))->invalid = true;
    return XML_STATUS_ERROR;
}

struct ParserCloser {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

std::optional<ChannelDelegate> parseTrackList(const Bytes& ixml, std::int64_t channels) {
    if (channels <= 0 || !WAVChannelFacts::looksLikeXMLDocument(ixml))
        return std::nullopt;
    std::unique_ptr<XML_ParserStruct, ParserCloser> parser(XML_ParserCreate("UTF-8"));
    if (!parser)
        return std::nullopt;
    ChannelDelegate delegate;
    delegate.parser = parser.get();
    XML_SetUserData(parser.get(), &delegate);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onCharacters);
    XML_SetEntityDeclHandler(parser.get(), onEntityDeclaration);
    XML_SetExternalEntityRefHandler(parser.get(), onExternalEntity);
    // Parsed in slices so that lengths beyond int stay representable.
    constexpr std::size_t slice = 1 << 20;
    bool ok = true;
    for (std::size_t at = 0; ok && at < ixml.size(); at += slice) {
        const std::size_t n = std::min(slice, ixml.size() - at);
        ok = XML_Parse(parser.get(), reinterpret_cast<const char*>(ixml.data() + at),
                       static_cast<int>(n), XML_FALSE) == XML_STATUS_OK;
    }
    ok = ok && XML_Parse(parser.get(), nullptr, 0, XML_TRUE) == XML_STATUS_OK;
    if (!ok || delegate.invalid || !delegate.path.empty() || !delegate.listSeen ||
        !delegate.count || *delegate.count != channels ||
        static_cast<std::int64_t>(delegate.rows.size()) != channels)
        return std::nullopt;
    return delegate;
}

std::optional<std::map<std::int64_t, std::int64_t>> mapFrom(const ChannelDelegate& d,
                                                            std::int64_t channels) {
    std::map<std::int64_t, std::int64_t> map;
    std::set<std::int64_t> used;
    for (const auto& [s, i] : d.rows) {
        if (s <= 0 || i <= 0 || i > channels || map.count(s) != 0 || used.count(i) != 0)
            return std::nullopt;
        map[s] = i;
        used.insert(i);
    }
    if (static_cast<std::int64_t>(used.size()) != channels)
        return std::nullopt;
    return map;
}

std::optional<std::vector<std::string>> namesFrom(const ChannelDelegate& d, std::int64_t channels) {
    if (d.labelsInvalid || d.labels.size() != d.rows.size() || !mapFrom(d, channels))
        return std::nullopt;
    std::vector<std::string> names(static_cast<std::size_t>(channels));
    for (std::size_t k = 0; k < d.rows.size(); ++k)
        names[static_cast<std::size_t>(d.rows[k].second - 1)] = d.labels[k];
    return names;
}

// Exact positioned reads inside a file of known length.
struct FileReader {
    std::FILE* stream;
    std::uint64_t length;

    std::optional<Bytes> read(std::uint64_t offset, std::uint64_t count) const {
        if (offset > length || count > length - offset ||
            PlatformSeek::seek(stream, static_cast<std::int64_t>(offset)) != 0)
            return std::nullopt;
        Bytes bytes(static_cast<std::size_t>(count));
        if (count != 0 && std::fread(bytes.data(), 1, bytes.size(), stream) != bytes.size())
            return std::nullopt;
        return bytes;
    }
};

std::uint64_t le(const Bytes& bytes, std::size_t at, int width) {
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

bool idIs(const Bytes& bytes, std::size_t at, const char* id) {
    return std::memcmp(bytes.data() + at, id, 4) == 0;
}

std::optional<WAVChannelFacts> readFacts(const FileReader& file) {
    const auto header = file.read(0, 12);
    if (!header || !idIs(*header, 8, "WAVE"))
        return std::nullopt;
    const bool isRF64 = idIs(*header, 0, "RF64");
    if (!isRF64 && !idIs(*header, 0, "RIFF"))
        return std::nullopt;
    const std::uint64_t size32 = le(*header, 4, 4);
    std::uint64_t position = 12;
    std::uint64_t end = 0;
    std::uint64_t ds64Data = 0;
    std::vector<std::pair<std::string, std::uint64_t>> table;
    if (!isRF64) {
        if (size32 <= 3 || size32 > file.length - 8)
            return std::nullopt;
        end = size32 + 8;
    } else {
        if (size32 != 0xFFFFFFFFu)
            return std::nullopt;
        const auto ds64Header = file.read(12, 8);
        if (!ds64Header || !idIs(*ds64Header, 0, "ds64"))
            return std::nullopt;
        const std::uint64_t s = le(*ds64Header, 4, 4);
        if (s < 28)
            return std::nullopt;
        const auto body = file.read(20, s);
        if (!body)
            return std::nullopt;
        const std::uint64_t riffSize = le(*body, 0, 8);
        if (riffSize <= 3 || riffSize > file.length - 8)
            return std::nullopt;
        ds64Data = le(*body, 8, 8);
        const std::uint64_t entries = le(*body, 24, 4);
        if (s != 28 + 12 * entries)
            return std::nullopt;
        for (std::uint64_t k = 0; k < entries; ++k) {
            const std::size_t at = static_cast<std::size_t>(28 + 12 * k);
            table.emplace_back(std::string(body->begin() + at, body->begin() + at + 4),
                               le(*body, at + 4, 8));
        }
        const std::uint64_t padded = s + (s % 2);
        if (riffSize - 4 < padded + 8)
            return std::nullopt;
        position = 20 + padded;
        end = riffSize + 8;
    }

    std::optional<Bytes> fmt;
    std::optional<Bytes> ixml;
    bool dataSeen = false;
    std::size_t nextEntry = 0;
    while (position < end) {
        if (end - position < 8)
            return std::nullopt;
        const auto chunkHeader = file.read(position, 8);
        if (!chunkHeader)
            return std::nullopt;
        const std::string id(chunkHeader->begin(), chunkHeader->begin() + 4);
        std::uint64_t size = le(*chunkHeader, 4, 4);
        if (size == 0xFFFFFFFFu) {
            if (!isRF64)
                return std::nullopt;
            if (id == "data") {
                size = ds64Data;
            } else {
                if (nextEntry >= table.size() || table[nextEntry].first != id)
                    return std::nullopt;
                size = table[nextEntry++].second;
            }
        }
        const std::uint64_t room = end - position - 8;
        if (size > room || (size % 2 == 1 && size + 1 > room))
            return std::nullopt;
        if (id == "ds64")
            return std::nullopt;
        if (id == "fmt " || id == "iXML") {
            auto& slot = id == "fmt " ? fmt : ixml;
            if (slot)
                return std::nullopt;
            slot = file.read(position + 8, size);
            if (!slot)
                return std::nullopt;
        } else if (id == "data") {
            if (dataSeen || (isRF64 && size != ds64Data))
                return std::nullopt;
            dataSeen = true;
        }
        position += 8 + size + (size % 2);
    }
    if (position != end || nextEntry != table.size() || !dataSeen || !fmt)
        return std::nullopt;

    const Bytes& f = *fmt;
    const std::size_t length = f.size();
    if (length < 16)
        return std::nullopt;
    if (length != 16 && (length < 18 || le(f, 16, 2) > length - 18))
        return std::nullopt;
    const std::uint64_t tag = le(f, 0, 2);
    const std::uint64_t channels = le(f, 2, 2);
    if (tag == 0 || channels == 0 || le(f, 4, 4) == 0 || le(f, 12, 2) == 0 || le(f, 14, 2) == 0)
        return std::nullopt;
    WAVChannelFacts facts;
    facts.channels = static_cast<std::int64_t>(channels);
    if (tag == 0xFFFE) {
        if (length < 40 || le(f, 16, 2) < 22)
            return std::nullopt;
        facts.speakerMask = static_cast<std::uint32_t>(le(f, 20, 4));
    }
    if (ixml) {
        if (const auto delegate = parseTrackList(*ixml, facts.channels)) {
            facts.selectionMap = mapFrom(*delegate, facts.channels);
            facts.channelNames = namesFrom(*delegate, facts.channels);
        }
    }
    return facts;
}

}  // namespace

bool WAVChannelFacts::looksLikeXMLDocument(const Bytes& ixml) {
    std::string_view text(reinterpret_cast<const char*>(ixml.data()), ixml.size());
    if (text.empty() || !Text::isValidUTF8(text))
        return false;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
        if (text.empty())
            return false;
    }
    std::size_t at = 0;
    while (true) {
        // White space and line breaks, ASCII and the Unicode ones a recorder might write.
        while (at < text.size()) {
            const unsigned char c = static_cast<unsigned char>(text[at]);
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
                ++at;
            } else if (text.substr(at, 2) == "\xC2\x85" || text.substr(at, 2) == "\xC2\xA0") {
                at += 2;
            } else if (text.substr(at, 3) == "\xE2\x80\xA8" ||
                       text.substr(at, 3) == "\xE2\x80\xA9") {
                at += 3;
            } else {
                break;
            }
        }
        if (at >= text.size() || text[at] != '<')
            return false;
        if (at + 1 == text.size())
            return true;
        const char next = text[at + 1];
        if (next == '!') {
            if (text.substr(at + 2, 2) != "--")
                return false;
            const std::size_t close = text.find("-->", at + 4);
            if (close == std::string_view::npos || close + 3 >= text.size())
                return false;
            at = close + 3;
        } else if (next == '?') {
            const std::size_t close = text.find("?>", at + 2);
            if (close == std::string_view::npos || close + 2 >= text.size())
                return false;
            at = close + 2;
        } else {
            return next != '/';
        }
    }
}

std::optional<WAVChannelFacts> WAVChannelFacts::read(const std::filesystem::path& url) {
    const PlatformFileIO::Stream stream = PlatformFileIO::open(url, "rb");
    if (!stream || fseeko(stream.get(), 0, SEEK_END) != 0)
        return std::nullopt;
    const off_t length = ftello(stream.get());
    if (length < 0)
        return std::nullopt;
    return readFacts({stream.get(), static_cast<std::uint64_t>(length)});
}

std::optional<std::map<std::int64_t, std::int64_t>> WAVChannelFacts::selectionMapIxml(
    const Bytes& ixml, std::int64_t channels) {
    const auto delegate = parseTrackList(ixml, channels);
    return delegate ? mapFrom(*delegate, channels) : std::nullopt;
}

std::optional<std::vector<std::string>> WAVChannelFacts::channelNamesIxml(const Bytes& ixml,
                                                                          std::int64_t channels) {
    const auto delegate = parseTrackList(ixml, channels);
    return delegate ? namesFrom(*delegate, channels) : std::nullopt;
}

}  // namespace mavrelund
