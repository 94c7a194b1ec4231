#include "core/files/PortableFilePath.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>
#include <unicode/utypes.h>

#include <climits>
#include <memory>

namespace mavrelund::PortableFilePath {

namespace {

using Characters = std::vector<std::string_view>;

bool isAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// One unit per byte, except that CR LF is one character.
Characters asciiCharacters(std::string_view text) {
    Characters characters;
    characters.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t length =
            text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        characters.push_back(text.substr(i, length));
        i += length - 1;
    }
    return characters;
}

// Stand-in when the Unicode library cannot help: a lead byte and its continuation bytes.
Characters codePointCharacters(std::string_view text) {
    Characters characters;
    std::size_t start = 0;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            characters.push_back(text.substr(start, i - start));
            start = i;
        }
    }
    return characters;
}

std::unique_ptr<icu::BreakIterator> makeCharacterBreaks() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return nullptr;
    return breaks;
}

// The user-perceived characters (extended grapheme clusters) of UTF-8 text, as byte ranges
// of the text itself, so every byte (ill-formed ones included) is kept exactly.
Characters charactersOf(std::string_view text) {
    if (isAscii(text))
        return asciiCharacters(text);
    if (text.size() > static_cast<std::size_t>(INT32_MAX))
        return codePointCharacters(text);
    thread_local const std::unique_ptr<icu::BreakIterator> breaks = makeCharacterBreaks();
    if (!breaks)
        return codePointCharacters(text);

    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (U_FAILURE(status)) {
        utext_close(utext);
        return codePointCharacters(text);
    }
    breaks->setText(utext, status);
    Characters characters;
    if (U_SUCCESS(status)) {
        std::int32_t start = breaks->first();
        for (std::int32_t end = breaks->next(); end != icu::BreakIterator::DONE;
             end = breaks->next()) {
            characters.push_back(text.substr(static_cast<std::size_t>(start),
                                             static_cast<std::size_t>(end - start)));
            start = end;
        }
    }
    // The iterator keeps a shallow clone that points into `text`; point it elsewhere before
    // the bytes go.
    UErrorCode resetStatus = U_ZERO_ERROR;
    UText* empty = utext_openUTF8(nullptr, "", 0, &resetStatus);
    if (U_SUCCESS(resetStatus))
        breaks->setText(empty, resetStatus);
    utext_close(empty);
    utext_close(utext);
    if (U_FAILURE(status))
        return codePointCharacters(text);
    return characters;
}

bool isSeparator(std::string_view character) {
    return character == "/" || character == "\\";
}

std::string joined(const Characters& characters, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i)
        text.append(characters[i]);
    return text;
}

// The non-empty runs between separators, from `from` on.
std::vector<std::string> components(const Characters& characters, std::size_t from = 0) {
    std::vector<std::string> result;
    std::string current;
    for (std::size_t i = from; i < characters.size(); ++i) {
        if (isSeparator(characters[i])) {
            if (!current.empty())
                result.push_back(std::move(current));
            current.clear();
        } else {
            current.append(characters[i]);
        }
    }
    if (!current.empty())
        result.push_back(std::move(current));
    return result;
}

std::optional<std::size_t> lastSeparator(const Characters& characters) {
    for (std::size_t i = characters.size(); i > 0; --i) {
        if (isSeparator(characters[i - 1]))
            return i - 1;
    }
    return std::nullopt;
}

// The drive form is tested on bytes: an ASCII letter, ":" and either separator.
bool isDriveForm(std::string_view path) {
    if (path.size() < 3)
        return false;
    const char letter = path[0];
    const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    return isLetter && path[1] == ':' && (path[2] == '/' || path[2] == '\\');
}

bool isNetworkForm(std::string_view path) {
    return path.starts_with("\\\\");
}

// A component without its last extension: the text before the final ".", unless that dot
// starts or ends the component.
std::string withoutExtension(std::string_view name) {
    const Characters characters = charactersOf(name);
    for (std::size_t i = characters.size(); i > 0; --i) {
        if (characters[i - 1] != ".")
            continue;
        if (i - 1 == 0 || i == characters.size())
            return std::string(name);
        return joined(characters, 0, i - 1);
    }
    return std::string(name);
}

}  // namespace

std::string normalized(std::string_view path) {
    if (path.empty())
        return {};
    const Characters characters = charactersOf(path);
    const auto separatorAt = [&](std::size_t i) {
        return i < characters.size() && isSeparator(characters[i]);
    };
    const auto afterLeadingSeparators = [&] {
        std::size_t i = 0;
        while (separatorAt(i))
            ++i;
        return i;
    };

    std::string root;
    std::size_t restStart = 0;
    if (separatorAt(0) && separatorAt(1)) {
        root = "//";
        restStart = afterLeadingSeparators();
    } else if (separatorAt(0)) {
        root = "/";
        restStart = afterLeadingSeparators();
    } else if (characters.size() < 3) {
        if (characters.size() == 2 && characters[1] == ":") {
            root = joined(characters, 0, 2);
            restStart = 2;
        }
    } else if (characters[1] == ":") {
        // Whatever stands before the colon makes a drive here.
        root = joined(characters, 0, 2);
        if (separatorAt(2)) {
            root += "/";
            restStart = 3;
        } else {
            restStart = 2;
        }
    }
    const bool rooted = root == "/" || root == "//" || root.ends_with(":/");

    std::vector<std::string> stack;
    for (std::string& component : components(characters, restStart)) {
        if (component == ".")
            continue;
        if (component == "..") {
            if (!stack.empty() && stack.back() != "..") {
                stack.pop_back();
            } else if (!rooted) {
                stack.push_back(std::move(component));
            }
            continue;
        }
        stack.push_back(std::move(component));
    }

    std::string rest;
    for (const std::string& component : stack) {
        if (!rest.empty())
            rest += '/';
        rest += component;
    }
    if (!rest.empty())
        return root + rest;
    return root.empty() ? "." : root;
}

std::string fileName(std::string_view path) {
    std::vector<std::string> parts = components(charactersOf(path));
    if (parts.empty())
        return std::string(path);
    return std::move(parts.back());
}

std::string lastComponentAnySeparator(std::string_view path) {
    const auto isSeparatorByte = [](char c) { return c == '/' || c == '\\'; };
    std::size_t end = path.size();
    while (end > 0 && isSeparatorByte(path[end - 1]))
        --end;
    if (end == 0)
        return std::string(path);
    std::size_t begin = end;
    while (begin > 0 && !isSeparatorByte(path[begin - 1]))
        --begin;
    return std::string(path.substr(begin, end - begin));
}

std::string lastSlashComponent(std::string_view path) {
    std::string_view trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.remove_suffix(1);
    const std::size_t slash = trimmed.rfind('/');
    if (slash == std::string_view::npos || trimmed == "/")
        return std::string(trimmed);
    return std::string(trimmed.substr(slash + 1));
}

std::string baseName(std::string_view path) {
    const std::vector<std::string> parts = components(charactersOf(path));
    if (parts.empty())
        return std::string(path);
    return withoutExtension(parts.back());
}

std::string parentPath(std::string_view path) {
    const Characters characters = charactersOf(path);
    const std::optional<std::size_t> separator = lastSeparator(characters);
    if (!separator)
        return {};
    if (*separator == 0)
        return std::string(characters[0]);
    std::string before = joined(characters, 0, *separator);
    if (*separator == 2 && characters[1] == ":")
        before.append(characters[*separator]);
    return before;
}

std::string directoryPrefix(std::string_view path) {
    const Characters characters = charactersOf(path);
    const std::optional<std::size_t> separator = lastSeparator(characters);
    if (!separator)
        return {};
    return joined(characters, 0, *separator + 1);
}

bool isRooted(std::string_view path) {
    return path.starts_with("/") || isNetworkForm(path) || isDriveForm(path);
}

bool isWindowsAbsolute(std::string_view path) {
    return isDriveForm(path) || isNetworkForm(path);
}

std::optional<DriveComponents> driveComponents(std::string_view path) {
    if (!isDriveForm(path))
        return std::nullopt;
    return DriveComponents{std::string(path.substr(0, 3)),
                           components(charactersOf(path.substr(3)))};
}

std::optional<std::string> joinedOnDriveRoot(std::string_view volume,
                                             const std::vector<std::string>& components) {
    const std::optional<DriveComponents> drive = driveComponents(volume);
    if (!drive || !drive->components.empty())
        return std::nullopt;
    const char separator = drive->root[2];
    std::string result = drive->root;
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i > 0)
            result += separator;
        result += components[i];
    }
    return result;
}

}  // namespace mavrelund::PortableFilePath
