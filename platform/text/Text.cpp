#include "platform/text/Text.hpp"

#include "platform/text/TextCase.hpp"
#include "platform/text/TextError.hpp"

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>
#include <unicode/utypes.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace mavrelund::Text {

namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

void check(UErrorCode status, const char* operation) {
    if (U_FAILURE(status)) {
        throw TextError(TextError::Kind::unicodeServiceFailed,
                        std::string(operation) + ": " + u_errorName(status));
    }
}

bool isAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Length of the well-formed sequence starting at `at`, or the negated length of the maximal
// ill-formed subpart there (at least one byte), per the Unicode recommended practice for
// substituting U+FFFD.
std::ptrdiff_t sequenceAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // shorter forms are overlong
        if (lead == 0xED)
            high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;  // shorter forms are overlong
        if (lead == 0xF4)
            high = 0x8F;  // beyond U+10FFFF
    } else {
        return -1;
    }
    const std::size_t available = text.size() - at;
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= available)
            return -static_cast<std::ptrdiff_t>(i);
        const unsigned char trail = byte(at + i);
        const unsigned char min = i == 1 ? low : 0x80;
        const unsigned char max = i == 1 ? high : 0xBF;
        if (trail < min || trail > max)
            return -static_cast<std::ptrdiff_t>(i);
    }
    return static_cast<std::ptrdiff_t>(length);
}

std::string repaired(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::ptrdiff_t step = sequenceAt(text, at);
        if (step > 0) {
            out.append(text.substr(at, static_cast<std::size_t>(step)));
            at += static_cast<std::size_t>(step);
        } else {
            out.append(replacementCharacter);
            at += static_cast<std::size_t>(-step);
        }
    }
    return out;
}

// Holds `text` itself when it is well-formed, else a repaired copy.
class WellFormed {
  public:
    explicit WellFormed(std::string_view text) : view_(text) {
        // A repair never shortens the text, so refuse an overlong one before copying it.
        if (text.size() > maximumUnicodeLength)
            throw TextError(TextError::Kind::tooLong);
        if (!isValidUTF8(text)) {
            copy_ = repaired(text);
            view_ = copy_;
        }
        if (view_.size() > maximumUnicodeLength)
            throw TextError(TextError::Kind::tooLong);
    }
    WellFormed(const WellFormed&) = delete;
    WellFormed& operator=(const WellFormed&) = delete;

    icu::StringPiece piece() const {
        return icu::StringPiece(view_.data(), static_cast<int32_t>(view_.size()));
    }
    std::string_view view() const { return view_; }

  private:
    std::string copy_;
    std::string_view view_;
};

std::string normalize(const icu::Normalizer2& normalizer, std::string_view text) {
    const WellFormed input(text);
    std::string out;
    out.reserve(input.view().size());
    icu::StringByteSink<std::string> sink(&out);
    UErrorCode status = U_ZERO_ERROR;
    normalizer.normalizeUTF8(0, input.piece(), sink, nullptr, status);
    check(status, "normalize");
    return out;
}

const icu::Normalizer2& nfcNormalizer() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    check(status, "NFC instance");
    return *normalizer;
}

const icu::Normalizer2& nfdNormalizer() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFDInstance(status);
    check(status, "NFD instance");
    return *normalizer;
}

// Collators and break iterators keep per-call state, so each thread works on its own clone
// of one configured prototype: no lock on the hot path, one clone per thread.
std::unique_ptr<icu::Collator> makeCollator() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale::getRoot(), status));
    check(status, "collator");
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    collator->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
    // Secondary strength: base letters and accents count, case and width do not.
    collator->setAttribute(UCOL_STRENGTH, UCOL_SECONDARY, status);
    check(status, "collator attributes");
    return collator;
}

icu::Collator& threadCollator() {
    static const std::unique_ptr<icu::Collator> prototype = makeCollator();
    thread_local std::unique_ptr<icu::Collator> collator;
    if (!collator) {
        collator.reset(prototype->clone());
        if (!collator) {
            throw TextError(TextError::Kind::unicodeServiceFailed, "collator clone");
        }
    }
    return *collator;
}

std::unique_ptr<icu::BreakIterator> makeCharacterIterator() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    check(status, "character break iterator");
    return iterator;
}

icu::BreakIterator& threadCharacterIterator() {
    static const std::unique_ptr<icu::BreakIterator> prototype = makeCharacterIterator();
    thread_local std::unique_ptr<icu::BreakIterator> iterator;
    if (!iterator) {
        iterator.reset(prototype->clone());
        if (!iterator) {
            throw TextError(TextError::Kind::unicodeServiceFailed, "break iterator clone");
        }
    }
    return *iterator;
}

class UTextHandle {
  public:
    explicit UTextHandle(std::string_view utf8) {
        UErrorCode status = U_ZERO_ERROR;
        utext_openUTF8(&text_, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
        check(status, "text");
    }
    ~UTextHandle() { utext_close(&text_); }
    UTextHandle(const UTextHandle&) = delete;
    UTextHandle& operator=(const UTextHandle&) = delete;

    UText* get() { return &text_; }

  private:
    UText text_ = UTEXT_INITIALIZER;
};

}  // namespace

std::string nfc(std::string_view text) {
    if (isAscii(text))
        return std::string(text);
    static const icu::Normalizer2& normalizer = nfcNormalizer();
    return normalize(normalizer, text);
}

std::string nfd(std::string_view text) {
    if (isAscii(text))
        return std::string(text);
    static const icu::Normalizer2& normalizer = nfdNormalizer();
    return normalize(normalizer, text);
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    // No ASCII text is equivalent to another text with different bytes: ASCII characters
    // neither compose nor decompose, and U+FFFD from a repair is not ASCII.
    if (isAscii(a) && isAscii(b))
        return false;
    return nfc(a) == nfc(b);
}

std::size_t graphemeCount(std::string_view text) {
    if (isAscii(text)) {
        // Every ASCII character is its own cluster except that CR LF is one.
        std::size_t count = text.size();
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (text[i - 1] == '\r' && text[i] == '\n')
                --count;
        }
        return count;
    }
    const WellFormed input(text);
    UTextHandle utext(input.view());
    icu::BreakIterator& iterator = threadCharacterIterator();
    UErrorCode status = U_ZERO_ERROR;
    iterator.setText(utext.get(), status);
    check(status, "break iterator text");
    std::size_t count = 0;
    iterator.first();
    while (iterator.next() != icu::BreakIterator::DONE)
        ++count;
    // Leave no pointer into the caller's text behind in the thread's iterator.
    UTextHandle empty(std::string_view{});
    iterator.setText(empty.get(), status);
    return count;
}

int localizedStandardCompare(std::string_view a, std::string_view b) {
    const WellFormed left(a);
    const WellFormed right(b);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        threadCollator().compareUTF8(left.piece(), right.piece(), status);
    check(status, "collation");
    switch (result) {
        case UCOL_LESS:
            return -1;
        case UCOL_EQUAL:
            return 0;
        case UCOL_GREATER:
            return 1;
    }
    return 0;
}

std::string repairedUTF8(std::string_view text) {
    if (isValidUTF8(text))
        return std::string(text);
    return repaired(text);
}

bool isValidUTF8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // Skip ASCII runs quickly, eight bytes at a time; most texts are mostly ASCII.
        if (text.size() - at >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + at, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                at += 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::ptrdiff_t step = sequenceAt(text, at);
        if (step < 0)
            return false;
        at += static_cast<std::size_t>(step);
    }
    return true;
}

namespace {

std::string caseMapped(std::string_view text, bool upper) {
    if (isAscii(text)) {
        std::string out(text);
        for (char& c : out) {
            if (upper && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            else if (!upper && c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return out;
    }
    const WellFormed input(text);
    std::string out;
    out.reserve(input.view().size());
    icu::StringByteSink<std::string> sink(&out);
    UErrorCode status = U_ZERO_ERROR;
    // The empty locale is the root: no language-specific rules such as Turkish dotless i.
    if (upper)
        icu::CaseMap::utf8ToUpper("", 0, input.piece(), sink, nullptr, status);
    else
        icu::CaseMap::utf8ToLower("", 0, input.piece(), sink, nullptr, status);
    check(status, upper ? "uppercase" : "lowercase");
    return out;
}

}  // namespace

std::string lowercased(std::string_view text) {
    return caseMapped(text, false);
}

std::string uppercased(std::string_view text) {
    return caseMapped(text, true);
}

std::string folded(std::string_view text) {
    // ASCII folds as it lower-cases and has no marks.
    if (isAscii(text))
        return caseMapped(text, false);
    std::string caseFolded;
    {
        const WellFormed input(text);
        caseFolded.reserve(input.view().size());
        icu::StringByteSink<std::string> sink(&caseFolded);
        UErrorCode status = U_ZERO_ERROR;
        icu::CaseMap::utf8Fold(U_FOLD_CASE_DEFAULT, input.piece(), sink, nullptr, status);
        check(status, "case fold");
    }
    // Folding can bring marks of its own (U+0130 folds to i and a combining dot), so the
    // marks are dropped after it.
    const std::string decomposed = nfd(caseFolded);
    std::string bare;
    bare.reserve(decomposed.size());
    std::int32_t at = 0;
    const auto length = static_cast<std::int32_t>(decomposed.size());
    while (at < length) {
        const std::int32_t start = at;
        UChar32 c = 0;
        U8_NEXT(decomposed.data(), at, length, c);
        if (c >= 0 && u_charType(c) == U_NON_SPACING_MARK)
            continue;
        bare.append(decomposed, static_cast<std::size_t>(start),
                    static_cast<std::size_t>(at - start));
    }
    return nfc(bare);
}

}  // namespace mavrelund::Text
