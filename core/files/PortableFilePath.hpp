#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Media path text as session files write it: "/" or "\" separators in any mix, drive letters
// (C:\, d:/), network paths beginning with two backslashes, relative paths with "." and "..".
// Pure text: nothing here touches the file system, resolves links or changes letter case.
// "Character" below means a user-perceived character, so a separator followed by a combining
// mark is no separator.
namespace mavrelund::PortableFilePath {

// A drive path taken apart: the root as written (such as C:\) and its non-empty components.
struct DriveComponents {
    std::string root;
    std::vector<std::string> components;

    bool operator==(const DriveComponents&) const = default;
};

// The normal form: a root ("/", "//", a drive root such as C:/, a drive-relative root such
// as C:, or none) and the components joined with "/", "." and ".." resolved as text. A ".."
// above a rooted path's root is dropped. Empty text stays empty; nothing left gives ".".
std::string normalized(std::string_view path);

// The last non-empty component; the text itself when it has none.
std::string fileName(std::string_view path);

// As fileName, but every "/" or "\" byte separates, even one that a following combining mark
// joins into one character with it: the last non-empty piece, the text itself when there is
// none.
std::string lastComponentAnySeparator(std::string_view path);

// The text after the last "/" byte, trailing slashes dropped; "\" is an ordinary character
// here. Text of slashes only gives "/", empty text stays empty.
std::string lastSlashComponent(std::string_view path);

// The last component without its last extension (take.tar.gz gives take.tar). A leading or
// trailing dot makes no extension.
std::string baseName(std::string_view path);

// The text before the last separator; that separator alone when it is the first character;
// empty text when there is none. A drive root keeps its separator (C:\take.wav gives C:\).
std::string parentPath(std::string_view path);

// The text up to and including the last separator; empty text when there is none.
std::string directoryPrefix(std::string_view path);

// Begins with "/", with two backslashes, or with an ASCII drive letter, ":" and a separator.
bool isRooted(std::string_view path);

// An ASCII drive letter, ":" and a separator, or two leading backslashes.
bool isWindowsAbsolute(std::string_view path);

// The drive root and components of a path with an ASCII drive letter, ":" and a separator;
// none for any other text.
std::optional<DriveComponents> driveComponents(std::string_view path);

// `volume` must be a bare drive root (such as C:\ or D:/, no component after it): returns it
// followed by the components joined with its own separator. None for any other volume text.
std::optional<std::string> joinedOnDriveRoot(std::string_view volume,
                                             const std::vector<std::string>& components);

}  // namespace mavrelund::PortableFilePath
