#include "core/messages/PluginVisibility.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <limits>
#include <memory>

namespace mavrelund {
namespace {

std::string lowerCased(std::string_view text) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    unicode.toLower(icu::Locale::getRoot());
    std::string result;
    unicode.toUTF8String(result);
    return result;
}

// Whether the second and third characters (grapheme clusters) are ":" and "/", as in a
// drive-letter path such as C:/Plug-Ins.
bool hasDriveSeparator(std::string_view text) {
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !characters)
        return false;
    characters->setText(unicode);
    characters->first();
    const int32_t second = characters->next();
    const int32_t third = characters->next();
    const int32_t fourth = characters->next();
    if (second == icu::BreakIterator::DONE || third == icu::BreakIterator::DONE ||
        fourth == icu::BreakIterator::DONE) {
        return false;
    }
    return third - second == 1 && unicode.charAt(second) == u':' && fourth - third == 1 &&
           unicode.charAt(third) == u'/';
}

// ICU measures text in 32-bit lengths; longer names are no plug-in names.
bool fitsICU(std::string_view text) {
    return text.size() <= static_cast<std::size_t>(std::numeric_limits<int32_t>::max());
}

bool isPath(std::string_view name) {
    return name.starts_with("/") || name.find('\\') != std::string_view::npos ||
           hasDriveSeparator(name);
}

// Letters, combining marks and digits of any script.
bool isAlphanumeric(UChar32 codePoint) {
    const uint32_t category = U_GET_GC_MASK(codePoint);
    return (category & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

}  // namespace

const std::vector<PluginVisibility::Entry>& PluginVisibility::entries() {
    static const std::vector<Entry> list = {
        {"retrofi", "Retro Fi", "temporarily hidden by the owner; AAX LAB harvest crashed",
         "2026-10-01"},
        {"multimodrack", "MultiMod Rack",
         "temporarily hidden by the owner; Pellagrin LAB harvest deadlocked", "2026-10-01"},
    };
    return list;
}

std::vector<std::string> PluginVisibility::nameTokens(std::string_view name) {
    if (!fitsICU(name))
        return {};
    std::string text(name);
    if (isPath(text)) {
        for (char& character : text) {
            if (character == '\\')
                character = '/';
        }
        const std::size_t slash = text.rfind('/');
        if (slash != std::string::npos)
            text = text.substr(slash + 1);
    }
    if (const std::size_t colon = text.find(':'); colon != std::string::npos) {
        const std::string prefix = lowerCased(std::string_view(text).substr(0, colon));
        if (prefix == "vst3" || prefix == "vst" || prefix == "aax" || prefix == "au") {
            text = text.substr(colon + 1);
        }
    }
    const std::string lower = lowerCased(text);

    std::vector<std::string> tokens;
    std::string piece;
    const auto finishPiece = [&] {
        if (!piece.empty())
            tokens.push_back(piece);
        piece.clear();
    };
    int32_t offset = 0;
    const int32_t length = static_cast<int32_t>(lower.size());
    while (offset < length) {
        UChar32 codePoint = 0;
        U8_NEXT(lower.data(), offset, length, codePoint);
        if (codePoint < 0 || !isAlphanumeric(codePoint)) {
            finishPiece();
            continue;
        }
        // Only the ASCII part of a piece is kept.
        if (codePoint < 0x80)
            piece.push_back(static_cast<char>(codePoint));
    }
    finishPiece();
    return tokens;
}

bool PluginVisibility::matches(const std::vector<std::string>& tokens, const Entry& entry) {
    std::string accumulated;
    for (const std::string& token : tokens) {
        accumulated += token;
        if (accumulated == entry.key)
            return true;
        if (accumulated.starts_with(entry.key)) {
            const std::string_view rest = std::string_view(accumulated).substr(entry.key.size());
            return rest == "mono" || rest == "stereo" || rest == "monostereo";
        }
        if (!entry.key.starts_with(accumulated))
            return false;
    }
    return false;
}

std::optional<PluginVisibility::Entry> PluginVisibility::hiddenEntry(
    const std::vector<std::string>& candidates) {
    std::vector<std::vector<std::string>> tokenLists;
    tokenLists.reserve(candidates.size());
    for (const std::string& candidate : candidates)
        tokenLists.push_back(nameTokens(candidate));
    for (const Entry& entry : entries()) {
        for (const std::vector<std::string>& tokens : tokenLists) {
            if (matches(tokens, entry))
                return entry;
        }
    }
    return std::nullopt;
}

}  // namespace mavrelund
